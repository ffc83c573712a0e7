/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Pieces of what varn-uuid prints, in the same words wherever they appear.
#ifndef VARN_UUID_TOOL_TEXT_H
#define VARN_UUID_TOOL_TEXT_H

#include <set>
#include <string>

namespace varn_uuid_tool {

// Ranks as ranges: 0-3, 5, 7-8.
std::string ranges(const std::set<int> &ranks);

}  // namespace varn_uuid_tool

#endif
