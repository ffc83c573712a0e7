// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// The count of equal records among every rank's, as varn-uuid check and the
// probe of equal identifiers count them, in a real job of whatever ranks it
// is run with: every record counted once, each repeat wherever its copies
// come from, and the first values repeated in order with the ranks that
// made them, whether a rank's records fill its rounds or leave one over,
// and where some ranks have none.
#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "repeats.h"

namespace {

using varn_uuid_tool::Record;
using varn_uuid_tool::Repeats;

// Records a rank receives in a round on average: few, so that a case of a
// few hundred records takes several rounds.
constexpr unsigned long long per_round = 64;

// A record whose bytes order as the number does, and whose last byte is
// above 0x7f.
Record numbered(std::uint32_t n) {
  Record record{};
  for (int i = 0; i < 4; ++i) {
    record.bytes[i] = static_cast<unsigned char>(n >> (8 * (3 - i)));
  }
  record.bytes[VARN_UUID_BYTES - 1] = 0xa5;
  return record;
}

std::uint32_t number_of(const Record &record) {
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    n = (n << 8U) | record.bytes[i];
  }
  return n;
}

std::set<int> ranks_to(int last) {
  std::set<int> ranks;
  for (int rank = 0; rank <= last; ++rank) {
    ranks.insert(rank);
  }
  return ranks;
}

std::vector<std::uint32_t> distinct(int rank, int size, std::uint32_t count) {
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t n = 0; n < count; ++n) {
    numbers.push_back(n * static_cast<std::uint32_t>(size) +
                      static_cast<std::uint32_t>(rank));
  }
  return numbers;
}

std::vector<std::uint32_t> from(std::uint32_t first, std::uint32_t count) {
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t n = first; n < first + count; ++n) {
    numbers.push_back(n);
  }
  return numbers;
}

struct Shown {
  std::uint32_t number;
  unsigned long long times;
  std::set<int> ranks;
};

// What a job of size ranks counts.
struct Expected {
  unsigned long long records;
  unsigned long long copies;
  unsigned long long values;
  std::vector<Shown> shown;
};

struct Case {
  const char *label;
  std::vector<std::uint32_t> (*numbers)(int rank, int size);
  Expected (*expected)(int size);
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.label; }

unsigned long long ull(int n) { return static_cast<unsigned long long>(n); }

// Every rank the same numbers, 0 to count - 1.
std::vector<std::uint32_t> same_on_every_rank(int, int) { return from(0, 65); }
Expected same_on_every_rank_counted(int size) {
  Expected expected{
      65 * ull(size), 65 * ull(size - 1), size > 1 ? 65U : 0U, {}};
  for (std::uint32_t n = 0; size > 1 && n < Repeats::values_shown; ++n) {
    expected.shown.push_back({n, ull(size), ranks_to(size - 1)});
  }
  return expected;
}

// Rank r the numbers from r on: value v is made by the ranks from v - 64 to
// v, of those there are.
std::vector<std::uint32_t> from_the_rank_on(int rank, int) {
  return from(static_cast<std::uint32_t>(rank), 65);
}
Expected from_the_rank_on_counted(int size) {
  Expected expected{65 * ull(size),
                    65 * ull(size) - ull(size + 64),
                    size > 1 ? ull(size + 62) : 0,
                    {}};
  for (std::uint32_t v = 1; size > 1 && v <= Repeats::values_shown; ++v) {
    const int last = std::min(static_cast<int>(v), size - 1);
    expected.shown.push_back({v, ull(last + 1), ranks_to(last)});
  }
  return expected;
}

const Case cases[] = {
    {"OneRecordEach",
     [](int rank, int size) { return distinct(rank, size, 1); },
     [](int size) {
       return Expected{ull(size), 0, 0, {}};
     }},
    {"LessThanARound",
     [](int rank, int size) { return distinct(rank, size, 50); },
     [](int size) {
       return Expected{50 * ull(size), 0, 0, {}};
     }},
    {"OneWholeRound",
     [](int rank, int size) { return distinct(rank, size, 64); },
     [](int size) {
       return Expected{64 * ull(size), 0, 0, {}};
     }},
    {"ARoundAndOneRecordOver",
     [](int rank, int size) { return distinct(rank, size, 65); },
     [](int size) {
       return Expected{65 * ull(size), 0, 0, {}};
     }},
    {"TwoRoundsAndOneRecordOver",
     [](int rank, int size) { return distinct(rank, size, 129); },
     [](int size) {
       return Expected{129 * ull(size), 0, 0, {}};
     }},
    {"EqualRecordsOfEveryRankComeTogether", same_on_every_rank,
     same_on_every_rank_counted},
    {"ValuesOfNeighbouringRanks", from_the_rank_on, from_the_rank_on_counted},
    // More copies of one value than a rank makes room for in a round.
    {"ManyCopiesOfOneValue",
     [](int rank, int size) {
       std::vector<std::uint32_t> numbers(400, 7);
       for (const std::uint32_t n : distinct(rank, size, 20)) {
         numbers.push_back(1000 + n);
       }
       return numbers;
     },
     [](int size) {
       return Expected{420 * ull(size),
                       400 * ull(size) - 1,
                       1,
                       {{7, 400 * ull(size), ranks_to(size - 1)}}};
     }},
    {"ARankWithNoRecords",
     [](int rank, int) {
       return rank == 0 ? std::vector<std::uint32_t>{} : from(0, 10);
     },
     [](int size) {
       Expected expected{10 * ull(size - 1),
                         size > 2 ? 10 * ull(size - 2) : 0,
                         size > 2 ? 10U : 0U,
                         {}};
       for (std::uint32_t n = 0; size > 2 && n < Repeats::values_shown; ++n) {
         std::set<int> ranks = ranks_to(size - 1);
         ranks.erase(0);
         expected.shown.push_back({n, ull(size - 1), ranks});
       }
       return expected;
     }},
    // Most ranks make none, and receive none.
    {"FewerRecordsThanRanks",
     [](int rank, int) {
       return rank == 0 ? std::vector<std::uint32_t>{6, 5, 5}
                        : std::vector<std::uint32_t>{};
     },
     [](int) {
       return Expected{3, 1, 1, {{5, 2, {0}}}};
     }},
};

class Counting : public testing::TestWithParam<Case> {};

TEST_P(Counting, CountsEveryRecordOnceAndEachRepeatWithItsRanks) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const Case &c = GetParam();
  MPI_Comm comm = MPI_COMM_NULL;
  MPI_Comm_dup(MPI_COMM_WORLD, &comm);
  std::vector<Record> own;
  for (const std::uint32_t n : c.numbers(rank, size)) {
    own.push_back(numbered(n));
  }
  std::vector<Record> room;
  room.reserve(varn_uuid_tool::rounds_of(own.size(), size, per_round).room);
  std::vector<unsigned long long> counted;
  unsigned long long records = 0;
  const Repeats repeats = varn_uuid_tool::count_repeats(
      own, room, per_round, comm,
      [](MPI_Request *requests, int count, const char *) {
        MPI_Waitall(count, requests, MPI_STATUSES_IGNORE);
      },
      [&](unsigned long long done, unsigned long long all) {
        counted.push_back(done);
        records = all;
      });
  MPI_Comm_free(&comm);
  if (rank != 0) {
    return;
  }
  const Expected expected = c.expected(size);
  EXPECT_EQ(records, expected.records);
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.front(), 0U);
  EXPECT_EQ(counted.back(), expected.records);
  EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
  EXPECT_EQ(repeats.copies, expected.copies);
  EXPECT_EQ(repeats.values, expected.values);
  ASSERT_EQ(repeats.shown.size(), expected.shown.size());
  for (std::size_t i = 0; i < repeats.shown.size(); ++i) {
    EXPECT_EQ(number_of(repeats.shown[i].record), expected.shown[i].number)
        << "value " << i;
    EXPECT_EQ(repeats.shown[i].record.bytes[VARN_UUID_BYTES - 1], 0xa5);
    EXPECT_EQ(repeats.shown[i].times, expected.shown[i].times) << "value " << i;
    EXPECT_EQ(repeats.shown[i].ranks, expected.shown[i].ranks) << "value " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Counting, Counting, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.label);
                         });

}  // namespace
