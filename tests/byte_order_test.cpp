// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Records cross hosts: fixtures made on a little-endian and on a big-endian
// host read back exactly on this one, converted when their order is not ours,
// and the module makes them here again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/made_records.h"
#include "record_fields.h"
#include "varn_uuid.h"

namespace {

struct Fixture {
  const char *file;
  bool big_endian;
};

void PrintTo(const Fixture &f, std::ostream *os) { *os << f.file; }

std::vector<unsigned char> read_fixture(const std::string &file) {
  std::ifstream in(std::string(VARN_TEST_FIXTURES) + "/" + file,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MadeOn : public testing::TestWithParam<Fixture> {};

TEST_P(MadeOn, ReadsBackExactlyHere) {
  std::vector<unsigned char> records = read_fixture(GetParam().file);
  constexpr std::size_t count = std::size(made_records);
  ASSERT_EQ(records.size(), count * VARN_UUID_BYTES);

  srand48(made_records_seed);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char *uuid = records.data() + i * VARN_UUID_BYTES;
    if (GetParam().big_endian != record::big_endian_host) {
      VARN_Uuid_swap_bytes(uuid);
    }
    EXPECT_EQ(record::random_of(uuid), lrand48()) << "record " << i;
    EXPECT_EQ(record::time_of(uuid), made_records[i].time) << "record " << i;
    EXPECT_EQ(record::name_of(uuid), record::name_field(made_records[i].name))
        << "record " << i;
  }
}

// The module makes here, byte for byte, the records of this host's order,
// and those of the other order once converted.
TEST_P(MadeOn, IsWhatTheModuleMakesHere) {
  const std::vector<unsigned char> fixture = read_fixture(GetParam().file);
  std::vector<unsigned char> made = make_records_here();
  ASSERT_EQ(fixture.size(), made.size());

  for (std::size_t at = 0; at < made.size(); at += VARN_UUID_BYTES) {
    unsigned char *uuid = made.data() + at;
    if (GetParam().big_endian != record::big_endian_host) {
      VARN_Uuid_swap_bytes(uuid);
    }
    EXPECT_TRUE(std::equal(uuid, uuid + VARN_UUID_BYTES, fixture.begin() + at))
        << "record " << at / VARN_UUID_BYTES;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByteOrder, MadeOn,
    testing::Values(Fixture{"records_little_endian.bin", false},
                    Fixture{"records_big_endian.bin", true}),
    [](const testing::TestParamInfo<Fixture> &info) {
      return std::string(info.param.big_endian ? "BigEndianHost"
                                               : "LittleEndianHost");
    });

}  // namespace
