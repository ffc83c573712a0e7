// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

#include "record_fields.h"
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

// Each case with the record at an aligned address, then at an odd one.
class Text : public testing::TestWithParam<std::tuple<TextCase, std::size_t>> {
};

TEST_P(Text, IsTheFieldsInTheFormat) {
  const auto &[c, offset] = GetParam();
  record::Placed uuid(c.uuid, offset);
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(uuid.data(), text);
  EXPECT_EQ(std::string(text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sprint, Text,
    testing::Combine(testing::ValuesIn(text_cases),
                     testing::Values(std::size_t{0}, record::Placed::odd)),
    [](const testing::TestParamInfo<Text::ParamType> &info) {
      const bool odd = std::get<1>(info.param) != 0;
      return std::string(std::get<0>(info.param).label) +
             (odd ? "_AtAnOddAddress" : "");
    });

TEST(Sprint, NullIdentifierIsThirtyTwoZeroBytes) {
  const record::Bytes zeros{};
  EXPECT_EQ(std::memcmp(VARN_UUID_NULL, zeros.data(), zeros.size()), 0);
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(VARN_UUID_NULL, text);
  EXPECT_STREQ(text, "0-0.000000-");
}

// The text in a numeric locale that the test set-up makes with localedef
// into LOCPATH. CTest runs these tests after that set-up, apart from the
// others; each skips when its locale could not be made.
struct LocaleCase {
  const char *label;
  const char *locale;
  std::string plain;           // the text of 7, 2.5 and node3
  std::size_t longest_length;  // of the longest text any record gives
};

void PrintTo(const LocaleCase &c, std::ostream *os) { *os << c.label; }

const LocaleCase locale_cases[] = {
    {"Point", "C", "7-2.500000-node3", 350},
    {"Comma", "de_DE.UTF-8", "7-2,500000-node3", 350},
    // U+066B: the widest decimal separator of the locales the C library
    // ships, so the longest text of all fills the room to the last byte.
    {"TwoByteSeparator", "ps_AF.UTF-8", u8"7-2\u066B500000-node3",
     VARN_UUID_TEXT_BYTES - 1},
};

class InLocale : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    if (std::setlocale(LC_NUMERIC, GetParam().locale) == nullptr) {
      GTEST_SKIP()
          << "no " << GetParam().locale
          << " locale (ctest's make_locale set-up makes it into LOCPATH "
             "with localedef, from Debian's package locales)";
    }
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_P(InLocale, WritesTheDecimalSeparatorOfTheNumericLocale) {
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(record::make(7, 2.5, "node3").data(), text);
  EXPECT_EQ(std::string(text), GetParam().plain);
}

TEST_P(InLocale, LongestTextStaysInTheRoom) {
  const record::Bytes uuid =
      record::make(INT32_MIN, -DBL_MAX, std::string(20, 'z'));
  char text[VARN_UUID_TEXT_BYTES + 64];
  std::memset(text, '#', sizeof text);
  VARN_Uuid_sprint(uuid.data(), text);
  EXPECT_EQ(std::strlen(text), GetParam().longest_length);
  for (std::size_t i = VARN_UUID_TEXT_BYTES; i < sizeof text; ++i) {
    EXPECT_EQ(text[i], '#') << "written past the room at " << i;
  }
}

// The room that the header gives a record made by VARN_Uuid_generate whose
// time has at most 10 digits before the separator.
constexpr std::size_t generated_room = 51;

TEST_P(InLocale, LongestGeneratedTextStaysInItsRoom) {
  const record::Bytes uuid =
      record::make(INT32_MAX, 9999999999.75, std::string(20, 'z'));
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(uuid.data(), text);
  EXPECT_LE(std::strlen(text) + 1, generated_room);
}

INSTANTIATE_TEST_SUITE_P(Sprint, InLocale, testing::ValuesIn(locale_cases),
                         [](const testing::TestParamInfo<LocaleCase> &info) {
                           return std::string(info.param.label);
                         });

}  // namespace
