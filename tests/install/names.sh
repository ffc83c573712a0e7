# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Sourced with $program, the installed program's name: the names of the
# package's files, which carry the build's suffix as the program's does
# (varn-uuid-mpich, VarnUuid_mpich, libvarn_uuid_mpich, whose suffix is
# lib_suffix), but the utility's, one for every MPI (varn-util,
# libvarn_util).
# shellcheck shell=bash disable=SC2034
suffix=${program#varn-uuid}
suffix=${suffix#-}
pc_uuid=varn-uuid${suffix:+-$suffix}
pc_util=varn-util
package=VarnUuid${suffix:+_$suffix}
lib_suffix=${suffix:+_$suffix}
