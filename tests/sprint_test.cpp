#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "record.h"
#include "varn_uuid.h"

namespace {

struct TextCase {
  const char *label;
  record::Bytes uuid;
  std::string expected;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.label; }

const std::string name20 = "n0123456789abcdefghi";

const TextCase text_cases[] = {
    {"Null", record::make(0, 0.0, ""), "0-0.000000-"},
    {"Plain", record::make(7, 2.5, "node3"), "7-2.500000-node3"},
    {"NegativeRandom", record::make(-5, 1.0, "x"), "-5-1.000000-x"},
    {"NegativeTime", record::make(5, -1.0, "x"), "5--1.000000-x"},
    {"NegativeZeroTime", record::make(5, -0.0, "x"), "5--0.000000-x"},
    {"TimeRoundsToSixDigits", record::make(1, 0.0000005, "x"), "1-0.000000-x"},
    {"TwentyByteName", record::make(1, 1.0, name20), "1-1.000000-" + name20},
    {"ZeroInsideTheName", record::make(1, 1.0, std::string("ab\0cd", 5)),
     "1-1.000000-ab"},
    {"InfiniteTime",
     record::make(1, std::numeric_limits<double>::infinity(), "x"), "1-inf-x"},
    {"LongestGenerated", record::make(INT32_MAX, 9999999999.75, name20),
     "2147483647-9999999999.750000-" + name20},
};

class Text : public testing::TestWithParam<TextCase> {};

TEST_P(Text, IsTheFieldsInTheFormat) {
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(GetParam().uuid.data(), text);
  EXPECT_EQ(std::string(text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sprint, Text, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<TextCase> &info) {
                           return std::string(info.param.label);
                         });

TEST(Sprint, NullIdentifierIsThirtyTwoZeroBytes) {
  const record::Bytes zeros{};
  EXPECT_EQ(std::memcmp(VARN_UUID_NULL, zeros.data(), zeros.size()), 0);
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(VARN_UUID_NULL, text);
  EXPECT_STREQ(text, "0-0.000000-");
}

TEST(Sprint, LongestTextFitsTheAdvertisedRoomExactly) {
  const record::Bytes uuid =
      record::make(INT32_MIN, -DBL_MAX, std::string(20, 'z'));
  char text[VARN_UUID_TEXT_BYTES + 16];
  std::memset(text, '#', sizeof text);
  VARN_Uuid_sprint(uuid.data(), text);
  EXPECT_EQ(std::strlen(text), VARN_UUID_TEXT_BYTES - 1u);
  for (std::size_t i = VARN_UUID_TEXT_BYTES; i < sizeof text; ++i) {
    EXPECT_EQ(text[i], '#') << "written past the terminator at " << i;
  }
}

// LOCPATH points at a comma-separator locale that the test set-up makes.
TEST(Sprint, UsesTheDecimalSeparatorOfTheNumericLocale) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "no de_DE.UTF-8 locale; run through ctest, which makes it";
  }
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(record::make(7, 2.5, "node3").data(), text);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_STREQ(text, "7-2,500000-node3");
}

}  // namespace
