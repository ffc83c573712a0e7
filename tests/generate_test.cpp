// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>
#include <mpi.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "fake_pmpi.h"
#include "record_fields.h"
#include "varn_uuid.h"

namespace {

using record::name_field;
using record::NameField;

// Tests what VARN_Uuid_generate writes, in which order it works, and how VARN_Uuid_init seeds it,
// with the MPI calls answered by a script. play() sets the answers and clears the counts before a
// record is made, and the fields are then read back through the record helpers. The drand48
// generator is shared between the tests and the module, so a test that predicts draws takes them
// first and has the generator seeded again before the module draws.
struct NameCase {
  const char *label;
  fake_pmpi::Script script;
  NameField expected;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }

// Replaces the length and result that host() set but keeps the bytes written, so a case can report
// a length that does not fit its name.
fake_pmpi::Script reporting(const std::string &name, int length,
                            int result = MPI_SUCCESS) {
  fake_pmpi::Script script = fake_pmpi::host(name);
  script.length = length;
  script.result = result;
  return script;
}

fake_pmpi::Script leaving_length_unset(const std::string &name) {
  fake_pmpi::Script script = fake_pmpi::host(name);
  script.sets_length = false;
  return script;
}

const std::string name20 = "n0123456789abcdefghi";
const std::string name21 = name20 + "j";
const std::string name25 = name20 + "jklmn";
// As long as the buffer itself, so the call leaves no zero at its end.
const std::string full_buffer(MPI_MAX_PROCESSOR_NAME, 'x');

// What a record's storage held before it was made: no zero, so that a byte
// the making leaves as it was shows.
record::Bytes stale_bytes() {
  record::Bytes bytes;
  bytes.fill(0xA5);
  return bytes;
}

// Expected fields are whole 20-byte fields, zeros included. With "ab" reported as 7 bytes, the
// five after it come from the cleared buffer, so the field equals that of "ab" alone. The name
// with a zero inside passes its size, 5, because a string built from the bare literal would stop
// after "ab". Where the length is left unset the call still succeeds, so the value the caller gave
// the length beforehand has to count as no name.
const NameCase name_cases[] = {
    {"Empty", fake_pmpi::host(""), name_field("")},
    {"FiveBytes", fake_pmpi::host("node5"), name_field("node5")},
    {"NineteenBytes", fake_pmpi::host(name20.substr(0, 19)),
     name_field(name20.substr(0, 19))},
    {"TwentyBytesFillTheField", fake_pmpi::host(name20), name_field(name20)},
    {"TwentyOneBytesKeepTheFirstTwenty", fake_pmpi::host(name21),
     name_field(name20)},
    // The length decides, not the bytes in the buffer: a call that writes
    // more than it reports shows where the copy switches to the whole field.
    {"NineteenReportedOfALongerNameKeepNineteen", reporting(name25, 19),
     name_field(name20.substr(0, 19))},
    {"TwentyFiveBytesKeepTheFirstTwenty", fake_pmpi::host(name25),
     name_field(name20)},
    {"ZeroInsideIsCopied", fake_pmpi::host(std::string("ab\0cd", 5)),
     name_field(std::string("ab\0cd", 5))},
    {"LengthPastTheNameReadsTheClearedBuffer", reporting("ab", 7),
     name_field("ab")},
    {"FailingCallGivesNoName", reporting("node5", 5, MPI_ERR_OTHER),
     name_field("")},
    {"NegativeLengthGivesNoName", reporting("node5", -1), name_field("")},
    {"LengthLeftUnsetGivesNoName", leaving_length_unset("node5"),
     name_field("")},
    {"LengthPastTheBufferKeepsTheFirstTwenty",
     reporting(full_buffer, MPI_MAX_PROCESSOR_NAME + 1000),
     name_field(full_buffer)},
};

class GeneratedName : public testing::TestWithParam<NameCase> {};

TEST_P(GeneratedName, HoldsTheNameAsTheCallReportedItAndNothingAround) {
  fake_pmpi::play(GetParam().script);
  record::Placed uuid(stale_bytes(), 0);
  VARN_Uuid_generate(uuid.data());
  // Compares the full field, so a stale 0xA5 left behind a short name fails here.
  EXPECT_EQ(record::name_of(uuid.data()), GetParam().expected);
  EXPECT_TRUE(uuid.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Generate, GeneratedName, testing::ValuesIn(name_cases),
                         [](const testing::TestParamInfo<NameCase> &info) {
                           return std::string(info.param.label);
                         });

TEST(Generate, CallsEachMpiFunctionOnce) {
  fake_pmpi::play(fake_pmpi::host("node5"));
  VARN_Uuid uuid;
  VARN_Uuid_generate(uuid);
  EXPECT_EQ(fake_pmpi::wtime_calls(), 1);
  EXPECT_EQ(fake_pmpi::processor_name_calls(), 1);
}

TEST(Generate, WritesTheTimeInTheHostByteOrder) {
  fake_pmpi::play(fake_pmpi::host("node5", 1.0));
  VARN_Uuid uuid;
  VARN_Uuid_generate(uuid);
  // As an IEEE 754 double 1.0 is 0x3FF0000000000000, so its two nonzero bytes come last on a
  // little-endian host, at 10 and 11, and first on a big-endian one, at 4 and 5. The other entries
  // only fill the array: the loop compares bytes 4 to 11.
  const record::Bytes little = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const record::Bytes big = {0, 0, 0, 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  const record::Bytes &expected = record::big_endian_host ? big : little;
  for (int i = 4; i < 12; ++i) {
    EXPECT_EQ(uuid[i], expected[i]) << "byte " << i;
  }
}

// One record made from a known generator state, with what the double saw at
// each of its calls: a step done out of order meets the wrong state or the
// wrong place among the calls.
class Making : public testing::Test {
 protected:
  // Seeds twice with the same number: the first run finds the state that one draw leaves, the
  // second lets the module start from the same point. The record itself is dropped, as the tests
  // look only at what the calls saw.
  void SetUp() override {
    srand48(11);
    lrand48();
    after_one_draw = fake_pmpi::generator_state();
    srand48(11);
    fake_pmpi::play(fake_pmpi::host("node5"));
    VARN_Uuid uuid;
    VARN_Uuid_generate(uuid);
  }

  fake_pmpi::GeneratorState after_one_draw{};
};

TEST_F(Making, DrawsBeforeReadingTheClock) {
  // Without a draw the state would still be that of the seed, and with two it would be one step
  // further, so equality means exactly one draw came first.
  EXPECT_EQ(fake_pmpi::wtime_seen().generator, after_one_draw);
}

TEST_F(Making, ReadsTheClockBeforeAskingForTheName) {
  EXPECT_EQ(fake_pmpi::wtime_seen().order, 1);
  EXPECT_EQ(fake_pmpi::processor_name_seen().order, 2);
  // The same state as at the clock: nothing was drawn between the two calls.
  EXPECT_EQ(fake_pmpi::processor_name_seen().generator, after_one_draw);
}

TEST_F(Making, ClearsTheWholeNameBufferBeforeAskingForTheName) {
  EXPECT_TRUE(fake_pmpi::processor_name_seen().name_buffer_clear);
}

// The time field of a record at an odd address is not aligned for a double;
// a typed store there is undefined and trips the sanitizer build.
TEST(Generate, FillsARecordAtAnOddAddressAndNothingAround) {
  fake_pmpi::play(fake_pmpi::host("node5", -2.25));
  record::Placed uuid(stale_bytes(), record::Placed::odd);
  srand48(7);
  const long drawn = lrand48();
  srand48(7);
  VARN_Uuid_generate(uuid.data());
  // lrand48 gives 0 to 2^31 - 1, which the signed 32-bit field holds without loss, so the two can
  // be compared directly.
  EXPECT_EQ(record::random_of(uuid.data()), drawn);
  // -2.25 has an exact binary form and the field is a byte copy, so no tolerance is needed.
  EXPECT_EQ(record::time_of(uuid.data()), -2.25);
  EXPECT_EQ(record::name_of(uuid.data()), name_field("node5"));
  EXPECT_TRUE(uuid.guards_intact());
}

// The random sequence the module should follow: srand48(getpid()).
std::vector<long> pid_seeded_draws(int count) {
  srand48(getpid());
  std::vector<long> draws;
  draws.reserve(count);
  for (int i = 0; i < count; ++i) {
    draws.push_back(lrand48());
  }
  // Moves the generator off the process id's sequence, so the expected draws come back only if
  // VARN_Uuid_init seeds it.
  srand48(0);
  return draws;
}

std::int32_t generated_random() {
  VARN_Uuid uuid;
  VARN_Uuid_generate(uuid);
  return record::random_of(uuid);
}

TEST(Seeding, FirstDrawAfterInitIsThatOfTheProcessIdSeed) {
  fake_pmpi::play(fake_pmpi::host("node5"));
  // Has to come before VARN_Uuid_init, because it reseeds the generator and would undo the
  // module's seeding.
  const std::vector<long> expected = pid_seeded_draws(1);
  VARN_Uuid_init();
  EXPECT_EQ(generated_random(), expected[0]);
}

TEST(Seeding, EachGenerateAdvancesTheGeneratorByOneDraw) {
  fake_pmpi::play(fake_pmpi::host("node5"));
  const std::vector<long> expected = pid_seeded_draws(4);
  VARN_Uuid_init();
  EXPECT_EQ(generated_random(), expected[0]);
  EXPECT_EQ(generated_random(), expected[1]);
  VARN_Uuid_finalize();
  // The test takes the third draw itself: finalize must neither reseed nor advance the generator.
  // The fourth then shows that a record can still be made after finalize, from the same sequence.
  EXPECT_EQ(lrand48(), expected[2]);
  EXPECT_EQ(generated_random(), expected[3]);
}

TEST(Seeding, SecondInitRestartsTheSequence) {
  fake_pmpi::play(fake_pmpi::host("node5"));
  VARN_Uuid_init();
  const std::int32_t first = generated_random();
  // Two draws are gone before the second init, so an init that seeded nothing would lead to the
  // third number and not the first.
  generated_random();
  VARN_Uuid_init();
  EXPECT_EQ(generated_random(), first);
}

TEST(Seeding, InitMakesNoMpiCall) {
  fake_pmpi::play(fake_pmpi::host("node5"));
  VARN_Uuid_init();
  VARN_Uuid_finalize();
  // Finalize ran as well, so these counts cover both calls.
  EXPECT_EQ(fake_pmpi::wtime_calls(), 0);
  EXPECT_EQ(fake_pmpi::processor_name_calls(), 0);
}

}  // namespace
