/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Building and reading records field by field, for the tests' tables.
#ifndef VARN_TESTS_RECORD_FIELDS_H
#define VARN_TESTS_RECORD_FIELDS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "varn_uuid.h"

namespace record {

using Bytes = std::array<unsigned char, VARN_UUID_BYTES>;
using NameField = std::array<unsigned char, VARN_UUID_NAME_BYTES>;

constexpr bool big_endian_host = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// The name field that a name gives: its first 20 bytes, zero filled.
inline NameField name_field(const std::string &name) {
  NameField field{};
  std::memcpy(field.data(), name.data(),
              name.size() < field.size() ? name.size() : field.size());
  return field;
}

// The name is copied as bytes, zeros included.
inline Bytes make(std::int32_t random, double time, const std::string &name) {
  Bytes bytes{};
  const NameField field = name_field(name);
  std::memcpy(bytes.data() + VARN_UUID_RANDOM_OFFSET, &random, sizeof random);
  std::memcpy(bytes.data() + VARN_UUID_TIME_OFFSET, &time, sizeof time);
  std::memcpy(bytes.data() + VARN_UUID_NAME_OFFSET, field.data(), field.size());
  return bytes;
}

inline std::int32_t random_of(const unsigned char *uuid) {
  std::int32_t random = 0;
  std::memcpy(&random, uuid + VARN_UUID_RANDOM_OFFSET, sizeof random);
  return random;
}

inline double time_of(const unsigned char *uuid) {
  double time = 0.0;
  std::memcpy(&time, uuid + VARN_UUID_TIME_OFFSET, sizeof time);
  return time;
}

inline NameField name_of(const unsigned char *uuid) {
  NameField name{};
  std::memcpy(name.data(), uuid + VARN_UUID_NAME_OFFSET, name.size());
  return name;
}

// A record placed OFFSET bytes past an address aligned for any type, with
// guard bytes before and after it. At an odd offset neither numeric field
// is aligned for its type: a typed access there is undefined, traps on
// hosts of strict alignment and trips the sanitizer build.
class Placed {
 public:
  static constexpr std::size_t odd = 1;

  Placed(const Bytes &bytes, std::size_t offset) : offset_(offset) {
    storage_.fill(guard);
    std::memcpy(data(), bytes.data(), bytes.size());
  }

  unsigned char *data() { return storage_.data() + offset_; }

  Bytes bytes() const {
    Bytes bytes{};
    std::memcpy(bytes.data(), storage_.data() + offset_, bytes.size());
    return bytes;
  }

  // Nothing was written before or after the record.
  bool guards_intact() const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      const bool inside = i >= offset_ && i < offset_ + VARN_UUID_BYTES;
      if (!inside && storage_[i] != guard) {
        return false;
      }
    }
    return true;
  }

 private:
  static constexpr unsigned char guard = 0xA5;
  static constexpr std::size_t room = 8;  // offsets 0 to 7, a guard after

  alignas(std::max_align_t)
      std::array<unsigned char, VARN_UUID_BYTES + room> storage_;
  std::size_t offset_;
};

}  // namespace record

#endif
