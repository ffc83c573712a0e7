// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "text.h"

namespace varn_uuid_tool {

void append_hex(std::string &text, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  text += digits[byte >> 4U];
  text += digits[byte & 0xfU];
}

std::string hex(const unsigned char *bytes, std::size_t size) {
  std::string text;
  text.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    append_hex(text, bytes[i]);
  }
  return text;
}

std::string escaped(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7f && byte != '\\' && byte != '"') {
      shown += c;
    } else {
      shown += "\\x";
      append_hex(shown, byte);
    }
  }
  return shown;
}

std::string ranges(const std::set<int> &ranks) {
  std::string text;
  for (auto it = ranks.begin(); it != ranks.end();) {
    const int first = *it;
    int last = first;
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
