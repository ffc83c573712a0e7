// Building and reading records field by field, for the tests' tables.
#ifndef VARN_TESTS_RECORD_H
#define VARN_TESTS_RECORD_H

#include <array>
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
  std::memcpy(bytes.data(), &random, sizeof random);
  std::memcpy(bytes.data() + 4, &time, sizeof time);
  std::memcpy(bytes.data() + 12, field.data(), field.size());
  return bytes;
}

inline std::int32_t random_of(const unsigned char *uuid) {
  std::int32_t random = 0;
  std::memcpy(&random, uuid, sizeof random);
  return random;
}

inline double time_of(const unsigned char *uuid) {
  double time = 0.0;
  std::memcpy(&time, uuid + 4, sizeof time);
  return time;
}

inline NameField name_of(const unsigned char *uuid) {
  NameField name{};
  std::memcpy(name.data(), uuid + 12, name.size());
  return name;
}

}  // namespace record

#endif
