# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The enclosing library's package: its exported targets name the module's.
include(CMakeFindDependencyMacro)
find_dependency(VarnUuid 0.1)
include(${CMAKE_CURRENT_LIST_DIR}/EnclosingTargets.cmake)
