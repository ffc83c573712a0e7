// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "text.h"

#include <array>
#include <cstring>

namespace varn_uuid_tool {

namespace {

// The two digits of each byte, at twice its value.
constexpr std::array<char, 512> hex_digits = [] {
  // The function runs while compiling, so the table is a constant and no start-up order can matter
  // to code that prints.
  constexpr char digits[] = "0123456789abcdef";
  std::array<char, 512> table{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    // Byte 0x1b, 27, puts '1' at index 54 and 'b' at 55.
    table[2 * byte] = digits[byte >> 4U];
    table[2 * byte + 1] = digits[byte & 0xfU];
  }
  return table;
}();

// Space and the control bytes fail the lower bound, DEL and bytes from 0x80 the upper one; that
// takes an unsigned byte, as a signed one would be negative there.
bool shown_as_it_is(unsigned char byte) {
  return byte > ' ' && byte < 0x7f && byte != '\\' && byte != '"';
}

}  // namespace

char *write_hex(char *out, const unsigned char *bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // Two digits and no terminating zero: callers go on from the returned end.
    std::memcpy(out + 2 * i, &hex_digits[std::size_t{2} * bytes[i]], 2);
  }
  return out + 2 * size;
}

void append_hex(std::string &text, unsigned char byte) {
  text.append(&hex_digits[std::size_t{2} * byte], 2);
}

std::string hex(const unsigned char *bytes, std::size_t size) {
  std::string text(2 * size, '\0');
  write_hex(text.data(), bytes, size);
  return text;
}

char *write_escaped(char *out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (shown_as_it_is(byte)) {
      *out++ = c;
    } else {
      *out++ = '\\';
      *out++ = 'x';
      out = write_hex(out, &byte, 1);
    }
  }
  return out;
}

std::string escaped(std::string_view text) {
  // Sized for the worst case, then cut to what was written: "a b" gets 12 bytes and keeps the 6 of
  // a\x20b.
  std::string shown(escaped_bytes(text.size()), '\0');
  shown.resize(static_cast<std::size_t>(write_escaped(shown.data(), text) -
                                        shown.data()));
  return shown;
}

std::string ranges(const std::set<int> &ranks) {
  std::string text;
  for (auto it = ranks.begin(); it != ranks.end();) {
    const int first = *it;
    int last = first;
    // The iterator moves on in the condition, so when a run ends it already stands at the first
    // rank of the next: 0 to 3 are taken, and 5 starts anew.
    while (++it != ranks.end() && *it == last + 1) {
      last = *it;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(first);
    if (last != first) {
      text += "-" + std::to_string(last);
    }
  }
  return text;
}

}  // namespace varn_uuid_tool
