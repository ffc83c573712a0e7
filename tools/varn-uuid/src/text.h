/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Pieces of what varn-uuid prints, in the same words wherever they appear.
#ifndef VARN_UUID_TOOL_TEXT_H
#define VARN_UUID_TOOL_TEXT_H

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace varn_uuid_tool {

// Text that can hold any byte, as a host's name can, as it is printed:
// printable ASCII as it is, but for the space, the backslash and the quote;
// each other byte as \xHH (\x1b), so that no name splits a column or a
// line, or reaches a terminal as a control sequence.
std::string escaped(std::string_view text);

// The same, written at out, which holds escaped_bytes(text.size()): the end
// of what it wrote.
constexpr std::size_t escaped_bytes(std::size_t size) { return 4 * size; }
char *write_escaped(char *out, std::string_view text);

// A byte as two lowercase hexadecimal digits, after text.
void append_hex(std::string &text, unsigned char byte);

// Bytes as hexadecimal digits, two for each: 0a1b...; written at out, which
// holds 2 * size: the end of what it wrote.
std::string hex(const unsigned char *bytes, std::size_t size);
char *write_hex(char *out, const unsigned char *bytes, std::size_t size);

// Ranks as ranges: 0-3, 5, 7-8.
std::string ranges(const std::set<int> &ranks);

}  // namespace varn_uuid_tool

#endif
