/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// A count of identifiers as a command line gives it, read alike by the
// program and the probe of equal identifiers.
#ifndef VARN_UUID_TOOL_COUNT_H
#define VARN_UUID_TOOL_COUNT_H

namespace varn_uuid_tool {

// K of -n K: digits alone, more than zero. What is wrong with text, or
// nullptr where count holds it.
const char *count_error(const char *text, unsigned long long &count);

}  // namespace varn_uuid_tool

#endif
