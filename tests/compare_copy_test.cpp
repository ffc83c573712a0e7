// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>

#include "record_fields.h"
#include "varn_uuid.h"

namespace {

// Checks compare, is_equal and copy on records built field by field and byte by byte. Each pair in
// a table of orders runs at each placement and in both directions, and is_equal must agree with
// the order found. sign() cuts a comparison's result to -1, 0 or 1 first, so the tables rely on
// its sign alone and not on its size. The copy has a test of its own, which also looks at the
// bytes around the destination.
int sign(int value) { return (value > 0) - (value < 0); }

// Works on its own copy, so base stays as it is and calls can be nested to change several bytes.
// AT must be below VARN_UUID_BYTES, as the index is not checked.
record::Bytes with_byte(record::Bytes bytes, std::size_t at,
                        unsigned char value) {
  bytes[at] = value;
  return bytes;
}

struct OrderCase {
  const char *label;
  record::Bytes first;
  record::Bytes second;
  int order;  // sign of VARN_Uuid_compare(first, second)
};

void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.label; }

const record::Bytes base = record::make(7, 2.5, "node3");

const OrderCase order_cases[] = {
    {"Same", base, base, 0},
    {"OnlyByte31Differs", with_byte(base, 31, 1), with_byte(base, 31, 2), -1},
    {"BytesAreUnsigned", with_byte(base, 0, 0x01), with_byte(base, 0, 0xFF),
     -1},
    {"FirstDifferenceDecides", with_byte(with_byte(base, 0, 1), 31, 0xFF),
     with_byte(with_byte(base, 0, 2), 31, 0x00), -1},
    // Bytes, not values: the least significant byte leads on a little-endian
    // host, the most significant on a big-endian one.
    {"RandomOneAgainstTwoHundredFiftySix", record::make(1, 2.5, "node3"),
     record::make(256, 2.5, "node3"), record::big_endian_host ? -1 : 1},
    {"ZeroAgainstNegativeZeroTime", record::make(7, 0.0, "node3"),
     record::make(7, -0.0, "node3"), -1},
    {"NullBeforeAnyOther", record::make(0, 0.0, ""), base, -1},
};

// Where a test puts its two records: both aligned, or at two odd addresses
// that differ in their alignment too.
struct Placement {
  const char *suffix;
  std::size_t first;
  std::size_t second;
};

void PrintTo(const Placement &p, std::ostream *os) {
  *os << "offsets " << p.first << " and " << p.second;
}

const Placement placements[] = {{"", 0, 0}, {"_AtOddAddresses", 1, 3}};

class Order : public testing::TestWithParam<std::tuple<OrderCase, Placement>> {
};

TEST_P(Order, IsThatOfTheRawBytesBothWays) {
  const auto &[c, at] = GetParam();
  record::Placed first(c.first, at.first);
  record::Placed second(c.second, at.second);
  EXPECT_EQ(sign(VARN_Uuid_compare(first.data(), second.data())), c.order);
  EXPECT_EQ(sign(VARN_Uuid_compare(second.data(), first.data())), -c.order);
  EXPECT_EQ(VARN_Uuid_is_equal(first.data(), second.data()),
            c.order == 0 ? 1 : 0);
  EXPECT_EQ(VARN_Uuid_is_equal(first.data(), first.data()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Compare, Order,
    testing::Combine(testing::ValuesIn(order_cases),
                     testing::ValuesIn(placements)),
    [](const testing::TestParamInfo<Order::ParamType> &info) {
      // The suffix keeps the two placements of one case apart, since test names within a suite
      // must be unique.
      return std::string(std::get<0>(info.param).label) +
             std::get<1>(info.param).suffix;
    });

// At two odd addresses of different alignment.
TEST(Copy, TakesTheSourceFirstAndTouchesNothingAround) {
  // No byte of this source is zero: the name fills all 20 bytes of its field. Against the zeroed
  // destination, a byte left uncopied would show.
  const record::Bytes source = record::make(-3, 1e-3, "n0123456789abcdefghi");
  record::Placed src(source, 3);
  record::Placed dest(record::Bytes{}, record::Placed::odd);

  VARN_Uuid_copy(src.data(), dest.data());

  EXPECT_EQ(dest.bytes(), source);
  EXPECT_EQ(src.bytes(), source);
  EXPECT_TRUE(dest.guards_intact());
}

}  // namespace
