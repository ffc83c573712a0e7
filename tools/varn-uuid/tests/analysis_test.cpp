// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// What check makes of what the ranks report, played without a job: each
// situation's whole table and status, the count of equal identifiers in the
// merged order, and the ranks and the order that the table relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "findings.h"
#include "record.h"
#include "repeat_counter.h"
#include "table.h"
#include "text.h"

namespace varn_uuid_tool {

// How gtest shows a row that differs.
void PrintTo(const Row &row, std::ostream *os) {
  *os << "{\"" << row.label << "\", \"" << row.text << "\"}";
}

namespace {

RankReport report(const std::string &host, int pid, double first_time) {
  RankReport report{};
  report.pid = pid;
  report.first_time = first_time;
  std::memcpy(report.name_field, host.data(),
              std::min<std::size_t>(host.size(), VARN_UUID_NAME_BYTES));
  std::memcpy(report.host, host.data(), host.size());
  return report;
}

// A record of these fields, as VARN_Uuid_generate lays them out.
Record record(std::int32_t random, double time, const std::string &name) {
  Record record{};
  std::memcpy(record.bytes + VARN_UUID_RANDOM_OFFSET, &random, sizeof random);
  std::memcpy(record.bytes + VARN_UUID_TIME_OFFSET, &time, sizeof time);
  std::memcpy(record.bytes + VARN_UUID_NAME_OFFSET, name.data(), name.size());
  return record;
}

// Records in merged order, each with the rank that made it.
using Merged = std::vector<std::pair<Record, int>>;

Repeats repeats_of(const Merged &merged) {
  RepeatCounter counter;
  for (const auto &[each, rank] : merged) {
    counter.add(each, rank);
  }
  return counter.repeats();
}

// N hosts, one rank on each, of process ids from 100 and first times of 0.
std::vector<RankReport> hosts(const std::string &prefix, int n,
                              double first_time = 0.0) {
  std::vector<RankReport> reports;
  reports.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    reports.push_back(report(prefix + std::to_string(i), 100 + i, first_time));
  }
  return reports;
}

const std::string distinct_verdict = "no two of these identifiers can be equal";
const std::string field_caveat =
    "; hosts that share a name field are told apart by the process id alone, "
    "which containers and hosts started alike share";
const std::string zero_caveat =
    "; but as the clock starts at zero, a later job that reuses a process id "
    "on a host makes that process's first identifier again: keep identifiers "
    "with the job that made them, or reseed after VARN_Uuid_init";
const std::string reseed =
    "reseed the process-wide generator right after VARN_Uuid_init with the "
    "rank and a real-time clock (seed48), or give the hosts names that differ "
    "within their first 20 bytes";
const std::string can_be_equal_verdict =
    "identifiers can be equal: ranks with the same process id and name field "
    "draw the same random numbers, and only the time tells them apart; " +
    reseed;
const std::string equal_verdict = "equal identifiers were made: " + reseed;
const std::string no_shared_field = "none: one host";
const std::string no_shared_seed =
    "none: no two ranks share a process id and a name field";
const std::string all_at_zero =
    "0.000000 s on every rank: the clock starts at zero";
const std::string containers =
    " share host name and process id: containers on one host, or hosts that "
    "report the same name";
const std::string alike = "compute-node-0000000-rack-";

struct Situation {
  const char *label;
  std::vector<RankReport> reports;
  unsigned long long per_rank;
  Merged repeated;  // the merged records from the first repeated value on
  std::vector<Row> table;
  Verdict verdict;
};

void PrintTo(const Situation &situation, std::ostream *os) {
  *os << situation.label;
}

// Ranks 0, 10; 1, 11; ... in pairs of one process id on one host.
std::vector<RankReport> pairs_sharing_a_seed(int pairs) {
  std::vector<RankReport> reports;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < pairs; ++i) {
      reports.push_back(report("node", 100 + i, 0.0));
    }
  }
  return reports;
}

std::vector<Row> seed_rows_of_pairs(int pairs, int shown) {
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(shown) + 1);
  for (int i = 0; i < shown; ++i) {
    rows.push_back({i == 0 ? "same process id" : "",
                    "process id " + std::to_string(100 + i) +
                        " and \"node\": ranks " + std::to_string(i) + ", " +
                        std::to_string(i + pairs) + containers});
  }
  if (pairs > shown) {
    rows.push_back({"", "and " + std::to_string(pairs - shown) + " more"});
  }
  return rows;
}

std::vector<Row> joined(std::vector<std::vector<Row>> parts) {
  std::vector<Row> rows;
  for (std::vector<Row> &part : parts) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

// Seven values made twice each, by ranks 0 and 1.
Merged seven_values_twice() {
  Merged merged;
  for (int value = 0; value < 7; ++value) {
    merged.push_back({record(value, 0.0, "node"), 0});
    merged.push_back({record(value, 0.0, "node"), 1});
  }
  return merged;
}

// Host names of 9 name fields, each shared by 2 hosts.
std::vector<RankReport> nine_fields_of_two() {
  std::vector<RankReport> reports;
  for (int field = 0; field < 9; ++field) {
    for (int host = 0; host < 2; ++host) {
      reports.push_back(report("field-" + std::to_string(field) +
                                   "-of-twenty-bytes-" + std::to_string(host),
                               static_cast<int>(reports.size()), 0.0));
    }
  }
  return reports;
}

std::vector<Row> nine_fields_rows() {
  std::vector<Row> rows;
  for (int field = 0; field < 8; ++field) {
    const std::string name = "field-" + std::to_string(field) + "-of-twenty-";
    std::string text = "2 hosts as \"";
    text += name + "by\": ";
    text += name + "bytes-0, ";
    text += name + "bytes-1";
    rows.push_back({field == 0 ? "same name field" : "", text});
  }
  rows.push_back({"", "and 1 more"});
  return rows;
}

const Situation situations[] = {
    {"OneHostOfDistinctProcessesIsDistinctAndWarnsOfAClockAtZero",
     {report("node1", 100, 0), report("node1", 101, 0), report("node1", 102, 0),
      report("node1", 103, 0)},
     1000,
     {},
     {{"ranks", "4 ranks on 1 host, 1000 identifiers each"},
      {"same name field", no_shared_field},
      {"same process id", no_shared_seed},
      {"first time", all_at_zero},
      {"equal identifiers", "none of 4000"},
      {"verdict", distinct_verdict + zero_caveat}},
     Verdict::distinct},
    {"OneRankOfARealClockIsDistinctWithoutCaveat",
     {report("node1", 100, 12.5)},
     1,
     {},
     {{"ranks", "1 rank on 1 host, 1 identifier each"},
      {"same name field", no_shared_field},
      {"same process id", no_shared_seed},
      {"first time",
       "12.500000 s on the one rank: the clock does not start at zero"},
      {"equal identifiers", "none of 1"},
      {"verdict", distinct_verdict}},
     Verdict::distinct},
    {"OneRankAtZeroSaysSoOfTheOneRank",
     {report("node1", 100, 0)},
     1000,
     {},
     {{"ranks", "1 rank on 1 host, 1000 identifiers each"},
      {"same name field", no_shared_field},
      {"same process id", no_shared_seed},
      {"first time", "0.000000 s on the one rank: the clock starts at zero"},
      {"equal identifiers", "none of 1000"},
      {"verdict", distinct_verdict + zero_caveat}},
     Verdict::distinct},
    {"HostsNamedApartGiveTheEarliestAndLatestTime",
     {report("a", 1, 2.25), report("b", 1, 1.5), report("c", 1, 3.0)},
     10,
     {},
     {{"ranks", "3 ranks on 3 hosts, 10 identifiers each"},
      {"same name field",
       "none: the hosts' names differ within their first 20 bytes"},
      {"same process id", no_shared_seed},
      {"first time",
       "from 1.500000 to 3.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 30"},
      {"verdict", distinct_verdict}},
     Verdict::distinct},
    {"MixedClocksCountTheRanksAtZeroAndGiveTheLatestOfTheOthers",
     {report("a", 1, 0), report("b", 1, 7.5), report("c", 1, 0),
      report("d", 1, 3.25)},
     5,
     {},
     {{"ranks", "4 ranks on 4 hosts, 5 identifiers each"},
      {"same name field",
       "none: the hosts' names differ within their first 20 bytes"},
      {"same process id", no_shared_seed},
      {"first time",
       "0.000000 s on 2 of 4 ranks: the clock starts at zero; up to 7.500000 "
       "s on the others"},
      {"equal identifiers", "none of 20"},
      {"verdict", distinct_verdict + zero_caveat}},
     Verdict::distinct},
    {"HostsNamedAlikeOfOneProcessIdCanBeEqual",
     {report(alike + "0", 1, 0), report(alike + "1", 1, 0),
      report(alike + "2", 1, 0), report(alike + "3", 1, 0)},
     1000,
     {},
     {{"ranks", "4 ranks on 4 hosts, 1000 identifiers each"},
      {"same name field", "4 hosts as \"compute-node-0000000\": " + alike +
                              "0, " + alike + "1, " + alike + "2, " + alike +
                              "3"},
      {"same process id",
       "process id 1 and \"compute-node-0000000\": ranks 0-3"},
      {"first time", all_at_zero},
      {"equal identifiers", "none of 4000"},
      {"verdict", can_be_equal_verdict}},
     Verdict::can_be_equal},
    {"FiveHostsNamedAlikeOfTheirOwnProcessIdsListFourAndWarn",
     hosts(alike, 5, 1.0),
     2,
     {},
     {{"ranks", "5 ranks on 5 hosts, 2 identifiers each"},
      {"same name field", "5 hosts as \"compute-node-0000000\": " + alike +
                              "0, " + alike + "1, " + alike + "2, " + alike +
                              "3 and 1 more"},
      {"same process id", no_shared_seed},
      {"first time",
       "from 1.000000 to 1.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 10"},
      {"verdict", distinct_verdict + field_caveat}},
     Verdict::distinct},
    {"RanksOfOneHostNameAndProcessIdAreNamedForWhatTheyAre",
     {report("node1", 1, 0), report("node1", 1, 0), report("node1", 1, 0),
      report("node1", 1, 0)},
     1000,
     {},
     {{"ranks", "4 ranks on 1 host, 1000 identifiers each"},
      {"same name field", no_shared_field},
      {"same process id", "process id 1 and \"node1\": ranks 0-3" + containers},
      {"first time", all_at_zero},
      {"equal identifiers", "none of 4000"},
      {"verdict", can_be_equal_verdict}},
     Verdict::can_be_equal},
    {"SeedsOfRanksApartAndInARunAreListedByRange",
     {report("p", 7, 1), report("p", 9, 1), report("p", 7, 1),
      report("p", 9, 1), report("p", 9, 1), report("p", 5, 1),
      report("p", 5, 1), report("p", 5, 1)},
     1,
     {},
     {{"ranks", "8 ranks on 1 host, 1 identifier each"},
      {"same name field", no_shared_field},
      {"same process id", "process id 5 and \"p\": ranks 5-7" + containers},
      {"", "process id 7 and \"p\": ranks 0, 2" + containers},
      {"", "process id 9 and \"p\": ranks 1, 3-4" + containers},
      {"first time",
       "from 1.000000 to 1.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 8"},
      {"verdict", can_be_equal_verdict}},
     Verdict::can_be_equal},
    {"MoreThanEightSharedSeedsAreCutShort",
     pairs_sharing_a_seed(10),
     3,
     {},
     joined({{{"ranks", "20 ranks on 1 host, 3 identifiers each"},
              {"same name field", no_shared_field}},
             seed_rows_of_pairs(10, 8),
             {{"first time", all_at_zero},
              {"equal identifiers", "none of 60"},
              {"verdict", can_be_equal_verdict}}}),
     Verdict::can_be_equal},
    {"MoreThanEightSharedFieldsAreCutShort",
     nine_fields_of_two(),
     1,
     {},
     joined({{{"ranks", "18 ranks on 18 hosts, 1 identifier each"}},
             nine_fields_rows(),
             {{"same process id", no_shared_seed},
              {"first time", all_at_zero},
              {"equal identifiers", "none of 18"},
              {"verdict", distinct_verdict + field_caveat + zero_caveat}}}),
     Verdict::distinct},
    {"EqualIdentifiersAreCountedWithTheRanksThatMadeThem",
     {report("node", 1, 0), report("node", 1, 0), report("node", 1, 0),
      report("node", 1, 0), report("node", 1, 0), report("node", 1, 0),
      report("node", 1, 0), report("node", 1, 0)},
     100,
     {{record(3, 0, "node"), 5},
      {record(3, 0, "node"), 6},
      {record(3, 0, "node"), 7},
      {record(4, 0, "node"), 0},
      {record(4, 0, "node"), 2}},
     {{"ranks", "8 ranks on 1 host, 100 identifiers each"},
      {"same name field", no_shared_field},
      {"same process id", "process id 1 and \"node\": ranks 0-7" + containers},
      {"first time", all_at_zero},
      {"equal identifiers",
       "3 of 800 repeat another, 2 values made more than once"},
      {"", "3-0.000000-node made 3 times, by ranks 5-7"},
      {"", "4-0.000000-node made 2 times, by ranks 0, 2"},
      {"verdict", equal_verdict}},
     Verdict::equal_seen},
    {"MoreThanFiveRepeatedValuesShowFiveAndCountTheRest",
     {report("a", 1, 0), report("b", 2, 0)},
     7,
     seven_values_twice(),
     {{"ranks", "2 ranks on 2 hosts, 7 identifiers each"},
      {"same name field",
       "none: the hosts' names differ within their first 20 bytes"},
      {"same process id", no_shared_seed},
      {"first time", all_at_zero},
      {"equal identifiers",
       "7 of 14 repeat another, 7 values made more than once"},
      {"", "0-0.000000-node made 2 times, by ranks 0-1"},
      {"", "1-0.000000-node made 2 times, by ranks 0-1"},
      {"", "2-0.000000-node made 2 times, by ranks 0-1"},
      {"", "3-0.000000-node made 2 times, by ranks 0-1"},
      {"", "4-0.000000-node made 2 times, by ranks 0-1"},
      {"", "and 2 more"},
      {"verdict", equal_verdict}},
     Verdict::equal_seen},
    {"HostNamesAndFieldsAreEscaped",
     {report("bad name\x1b[2J-and-more-bytes-1", 1, 1),
      report("bad name\x1b[2J-and-more-bytes-2", 2, 1)},
     1,
     {},
     {{"ranks", "2 ranks on 2 hosts, 1 identifier each"},
      {"same name field",
       "2 hosts as \"bad\\x20name\\x1b[2J-and-mor\": "
       "bad\\x20name\\x1b[2J-and-more-bytes-1, "
       "bad\\x20name\\x1b[2J-and-more-bytes-2"},
      {"same process id", no_shared_seed},
      {"first time",
       "from 1.000000 to 1.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 2"},
      {"verdict", distinct_verdict + field_caveat}},
     Verdict::distinct},
};

class AnalysisTable : public testing::TestWithParam<Situation> {};

TEST_P(AnalysisTable, SaysWhatTheReportsShowAndEndsWithItsStatus) {
  const Situation &situation = GetParam();
  const Findings findings = analyse(situation.reports, situation.per_rank,
                                    repeats_of(situation.repeated));
  EXPECT_EQ(table_rows(findings), situation.table);
  EXPECT_EQ(findings.verdict, situation.verdict);
}

INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisTable, testing::ValuesIn(situations),
                         [](const testing::TestParamInfo<Situation> &info) {
                           return std::string(info.param.label);
                         });

// The count of equal identifiers, as the merged order gives them.
struct Sequence {
  const char *label;
  Merged merged;
  unsigned long long records;
  unsigned long long copies;
  unsigned long long values;
  std::vector<std::pair<unsigned long long, std::set<int>>>
      shown;  // times, ranks
};

void PrintTo(const Sequence &sequence, std::ostream *os) {
  *os << sequence.label;
}

const Record a = record(1, 0, "n");
const Record b = record(2, 0, "n");
const Record c = record(3, 0, "n");

Merged many_values(int values, int times) {
  Merged merged;
  for (int value = 0; value < values; ++value) {
    for (int time = 0; time < times; ++time) {
      merged.push_back({record(value, 0, "n"), time});
    }
  }
  return merged;
}

const Sequence sequences[] = {
    {"NoneRepeated", {{a, 0}, {b, 1}, {c, 2}}, 3, 0, 0, {}},
    {"OneRecordAloneIsNoRepeat", {{a, 0}}, 1, 0, 0, {}},
    {"EachRankOfAValueIsCredited",
     {{a, 3}, {a, 1}, {b, 0}, {c, 2}, {c, 0}, {c, 5}},
     6,
     3,
     2,
     {{2, {1, 3}}, {3, {0, 2, 5}}}},
    {"ARankThatRepeatsItselfIsOneRank",
     {{a, 2}, {a, 2}, {a, 2}},
     3,
     2,
     1,
     {{3, {2}}}},
    {"ValuesApartAreCountedApart",
     {{a, 0}, {a, 1}, {b, 2}, {c, 3}, {c, 4}},
     5,
     2,
     2,
     {{2, {0, 1}}, {2, {3, 4}}}},
    {"PastFiveValuesCountedButNotShown",
     many_values(7, 3),
     21,
     14,
     7,
     {{3, {0, 1, 2}},
      {3, {0, 1, 2}},
      {3, {0, 1, 2}},
      {3, {0, 1, 2}},
      {3, {0, 1, 2}}}},
};

class AnalysisRepeats : public testing::TestWithParam<Sequence> {};

TEST_P(AnalysisRepeats, CountsEachCopyAndCreditsEveryRankOfAValue) {
  const Sequence &sequence = GetParam();
  RepeatCounter counter;
  for (const auto &[each, rank] : sequence.merged) {
    counter.add(each, rank);
  }
  EXPECT_EQ(counter.records(), sequence.records);
  const Repeats &repeats = counter.repeats();
  EXPECT_EQ(repeats.copies, sequence.copies);
  EXPECT_EQ(repeats.values, sequence.values);
  ASSERT_EQ(repeats.shown.size(), sequence.shown.size());
  for (std::size_t i = 0; i < repeats.shown.size(); ++i) {
    EXPECT_EQ(repeats.shown[i].times, sequence.shown[i].first) << "value " << i;
    EXPECT_EQ(repeats.shown[i].ranks, sequence.shown[i].second)
        << "value " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisRepeats,
                         testing::ValuesIn(sequences),
                         [](const testing::TestParamInfo<Sequence> &info) {
                           return std::string(info.param.label);
                         });

struct RankRange {
  std::set<int> ranks;
  const char *text;
};

class AnalysisRanges : public testing::TestWithParam<RankRange> {};

TEST_P(AnalysisRanges, JoinOnlyRanksThatFollowOneAnother) {
  EXPECT_EQ(ranges(GetParam().ranks), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, AnalysisRanges,
    testing::Values(RankRange{{4}, "4"}, RankRange{{0, 1, 2, 3}, "0-3"},
                    RankRange{{0, 2}, "0, 2"}, RankRange{{5, 6, 7}, "5-7"},
                    RankRange{{0, 1, 2, 3, 5, 7, 8}, "0-3, 5, 7-8"},
                    RankRange{{1, 3, 4, 9}, "1, 3-4, 9"}));

// The merge and the sort take their order from before(): a record is never
// before itself or an equal one, else std::sort may read past the records
// and equal ones need not come together.
struct Pair {
  const char *label;
  Record first;
  Record second;
  bool before;
};

void PrintTo(const Pair &pair, std::ostream *os) { *os << pair.label; }

class AnalysisOrder : public testing::TestWithParam<Pair> {};

TEST_P(AnalysisOrder, IsStrict) {
  EXPECT_EQ(before(GetParam().first, GetParam().second), GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, AnalysisOrder,
    testing::Values(Pair{"Itself", a, a, false},
                    Pair{"AnEqualRecord", b, record(2, 0, "n"), false},
                    Pair{"ALesser", a, b, true}, Pair{"AGreater", c, b, false},
                    Pair{"LesserOnlyInTheName", record(1, 0, "m"), a, true}),
    [](const testing::TestParamInfo<Pair> &info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace varn_uuid_tool
