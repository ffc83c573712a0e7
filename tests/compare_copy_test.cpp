#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "record.h"
#include "varn_uuid.h"

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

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

class Order : public testing::TestWithParam<OrderCase> {};

TEST_P(Order, IsThatOfTheRawBytesBothWays) {
  const OrderCase &c = GetParam();
  EXPECT_EQ(sign(VARN_Uuid_compare(c.first.data(), c.second.data())), c.order);
  EXPECT_EQ(sign(VARN_Uuid_compare(c.second.data(), c.first.data())), -c.order);
  EXPECT_EQ(VARN_Uuid_is_equal(c.first.data(), c.second.data()),
            c.order == 0 ? 1 : 0);
  EXPECT_EQ(VARN_Uuid_is_equal(c.first.data(), c.first.data()), 1);
}

INSTANTIATE_TEST_SUITE_P(Compare, Order, testing::ValuesIn(order_cases),
                         [](const testing::TestParamInfo<OrderCase> &info) {
                           return std::string(info.param.label);
                         });

TEST(Copy, TakesTheSourceFirstAndTouchesNothingAround) {
  const record::Bytes source = record::make(-3, 1e-3, "n0123456789abcdefghi");
  unsigned char src[VARN_UUID_BYTES + 3];
  std::memcpy(src + 3, source.data(), source.size());
  unsigned char dest[VARN_UUID_BYTES + 2];
  std::memset(dest, 0xA5, sizeof dest);

  VARN_Uuid_copy(src + 3, dest + 1);

  EXPECT_EQ(std::memcmp(dest + 1, source.data(), source.size()), 0);
  EXPECT_EQ(std::memcmp(src + 3, source.data(), source.size()), 0);
  EXPECT_EQ(dest[0], 0xA5);
  EXPECT_EQ(dest[VARN_UUID_BYTES + 1], 0xA5);
}

}  // namespace
