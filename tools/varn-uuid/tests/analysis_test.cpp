// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// What check makes of what the ranks report, played without a job: each
// situation's findings and status; the table's words for them, each case
// stating only the rows that it is about, so that a changed phrase breaks
// the cases of that phrase alone; the JSON read back by a parser of its
// own; the count of equal identifiers in the merged order, and the ranks
// and the order that the table relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "findings.h"
#include "findings_json.h"
#include "record.h"
#include "repeat_counter.h"
#include "table.h"
#include "text.h"

namespace varn_uuid_tool {

// How gtest shows a row that differs, and compares what analyse finds.
void PrintTo(const Row &row, std::ostream *os) {
  *os << "{\"" << row.label << "\", \"" << row.text << "\"}";
}

// It stands in the namespace of the type, not in the unnamed one below, so that comparing whole
// vectors finds it by argument-dependent lookup. The hosts are a vector, so their order counts
// too.
bool operator==(const SharedField &a, const SharedField &b) {
  return a.field == b.field && a.hosts == b.hosts;
}

// gtest finds this by the type's namespace as well; without it a difference would be shown as raw
// bytes.
void PrintTo(const SharedField &shared, std::ostream *os) {
  *os << "{\"" << shared.field << "\", " << testing::PrintToString(shared.hosts)
      << "}";
}

// The ranks are a set, so only which ranks they are matters, while the hosts have to come in the
// same order.
bool operator==(const SharedSeed &a, const SharedSeed &b) {
  return a.pid == b.pid && a.field == b.field && a.ranks == b.ranks &&
         a.hosts == b.hosts;
}

// Prints the four members that the comparison above looks at, so that whatever made two seeds
// differ is in the message.
void PrintTo(const SharedSeed &seed, std::ostream *os) {
  *os << "{" << seed.pid << ", \"" << seed.field << "\", "
      << testing::PrintToString(seed.ranks) << ", "
      << testing::PrintToString(seed.hosts) << "}";
}

namespace {

// What one rank reports. Its place in the vector of reports is its rank, so the order in which a
// case lists its reports decides the ranks it expects.
RankReport report(const std::string &host, int pid, double first_time) {
  RankReport report{};
  report.pid = pid;
  report.first_time = first_time;
  // The name field takes the first 20 bytes and no terminator, as the name of a host is cut in an
  // identifier: "compute-node-0000000-rack-1" leaves "compute-node-0000000". A shorter name is
  // followed by the zeros of report{}.
  std::memcpy(report.name_field, host.data(),
              std::min<std::size_t>(host.size(), VARN_UUID_NAME_BYTES));
  // The full name is copied without a bound, so a case's host name has to be shorter than
  // report.host, where the zeros left over end it.
  std::memcpy(report.host, host.data(), host.size());
  return report;
}

// A record of these fields, as VARN_Uuid_generate lays them out.
Record record(std::int32_t random, double time, const std::string &name) {
  // Cleared first, so that the bytes after a short name are zeros and two records of the same
  // fields are equal byte for byte.
  Record record{};
  // Copied by memcpy, since an offset into an array of bytes need not suit the alignment of an
  // integer or a double.
  std::memcpy(record.bytes + VARN_UUID_RANDOM_OFFSET, &random, sizeof random);
  std::memcpy(record.bytes + VARN_UUID_TIME_OFFSET, &time, sizeof time);
  // Not cut as in report(), so the name has to fit the record's name field; the cases use names
  // such as "node" and "n".
  std::memcpy(record.bytes + VARN_UUID_NAME_OFFSET, name.data(), name.size());
  return record;
}

// Records in merged order, each with the rank that made it.
using Merged = std::vector<std::pair<Record, int>>;

// Counts as the program's merge would feed the counter. Equal records have to stand next to each
// other in merged; an empty one gives no repeats.
Repeats repeats_of(const Merged &merged) {
  RepeatCounter counter;
  for (const auto &[each, rank] : merged) {
    counter.add(each, rank);
  }
  // The result is a copy, since the counter itself ends with this function.
  return counter.repeats();
}

// N hosts, one rank on each, of process ids from 100 and first times of 0.
std::vector<RankReport> hosts(const std::string &prefix, int n,
                              double first_time = 0.0) {
  std::vector<RankReport> reports;
  reports.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The process ids differ, 100, 101 and so on, so that these hosts share no seed even where the
    // prefix fills the whole name field.
    reports.push_back(report(prefix + std::to_string(i), 100 + i, first_time));
  }
  return reports;
}

// The host names that hosts(prefix, n) gives its reports, in the order of their numbers, in which
// analyse is expected to list them.
std::vector<std::string> names(const std::string &prefix, int n) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    names.push_back(prefix + std::to_string(i));
  }
  return names;
}

// Ranks 0, 10; 1, 11; ... in pairs of one process id on one host.
std::vector<RankReport> pairs_sharing_a_seed(int pairs) {
  std::vector<RankReport> reports;
  // The second round repeats the process ids of the first, so ranks i and i + pairs share one:
  // with 10 pairs, ranks 3 and 13 both have process id 103.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < pairs; ++i) {
      reports.push_back(report("node", 100 + i, 0.0));
    }
  }
  return reports;
}

// What analyse should find in pairs_sharing_a_seed(pairs): one seed for each pair, by ascending
// process id. "node" is shorter than the name field, so field and host read the same.
std::vector<SharedSeed> seeds_of_pairs(int pairs) {
  std::vector<SharedSeed> seeds;
  seeds.reserve(static_cast<std::size_t>(pairs));
  for (int i = 0; i < pairs; ++i) {
    seeds.push_back({100 + i, "node", {i, i + pairs}, {"node"}});
  }
  return seeds;
}

// Seven values made twice each, by ranks 0 and 1.
Merged seven_values_twice() {
  Merged merged;
  // The two equal records are neighbours, as after a merge. Of the 14 records, the second of each
  // value is a copy: 7 copies of 7 values.
  for (int value = 0; value < 7; ++value) {
    merged.push_back({record(value, 0.0, "node"), 0});
    merged.push_back({record(value, 0.0, "node"), 1});
  }
  return merged;
}

// Host names of 9 name fields, each shared by 2 hosts.
std::string field_host(int field, int host) {
  // The field's number is the 7th byte and the host's number comes after the 20th, so hosts 0 and
  // 1 of field 3 both shorten to "field-3-of-twenty-by", while another field's number gives
  // another name field. That holds for numbers of one digit.
  return "field-" + std::to_string(field) + "-of-twenty-bytes-" +
         std::to_string(host);
}

// Each rank's process id is its own rank, 0 to 17, so that the name fields are shared but no seed
// is: the case shows that the first alone leaves the verdict at distinct.
std::vector<RankReport> nine_fields_of_two() {
  std::vector<RankReport> reports;
  for (int field = 0; field < 9; ++field) {
    for (int host = 0; host < 2; ++host) {
      reports.push_back(report(field_host(field, host),
                               static_cast<int>(reports.size()), 0.0));
    }
  }
  return reports;
}

// The expected list for nine_fields_of_two(), in the order of the field numbers. It holds all
// nine, as the findings are complete and only the table cuts them short.
std::vector<SharedField> nine_fields() {
  std::vector<SharedField> fields;
  fields.reserve(9);
  for (int field = 0; field < 9; ++field) {
    fields.push_back({field_host(field, 0).substr(0, VARN_UUID_NAME_BYTES),
                      {field_host(field, 0), field_host(field, 1)}});
  }
  return fields;
}

// The number that a case appends falls after the 20 bytes of the name field, so all hosts of this
// prefix share alike_field.
const std::string alike = "compute-node-0000000-rack-";
// Exactly the first 20 bytes of alike; the two have to change together.
const std::string alike_field = "compute-node-0000000";
// A space and an escape sequence, both within the first 20 bytes, so that the name field needs
// escaping as well as the host name. The '[' ends the \x1b, as it is no hexadecimal digit.
const std::string escaped_host = "bad name\x1b[2J-and-more-bytes-";
// A quote, a backslash and a byte past ASCII, which JSON writes as \u00XX.
const std::string any_byte_host = "q\"uote\\back\xff-and-more-bytes-";

// A value made more than once: how many times, by which ranks.
using Shown = std::vector<std::pair<unsigned long long, std::set<int>>>;

// A situation, and what analyse finds of it.
struct Situation {
  // Also the name of the gtest case and the key by which a Wording finds the situation, so it has
  // to be unique and of letters and digits alone.
  const char *label;
  std::vector<RankReport> reports;
  // Identifiers made by each rank. The table multiplies it by the number of ranks: 4 ranks of 1000
  // make "none of 4000".
  unsigned long long per_rank;
  Merged repeated;  // the merged records from the first repeated value on
  // The worst that was found: equal identifiers seen outweigh a shared seed, which outweighs a
  // shared name field.
  Verdict verdict;
  // The verdict's number, written out on its own so that a reordering of the enumerators, which
  // would change the status, breaks the cases.
  int status;
  // Different host names, not ranks: four ranks that all report "node1" count as one host.
  unsigned long long hosts;
  std::vector<SharedField> fields;
  // True in the cases where fields has an entry, which takes at least two different host names
  // with one name field; ranks of one host name do not count.
  bool field_shared;
  // Groups of ranks with the same process id and name field, ordered by process id, with the host
  // names that those ranks report.
  std::vector<SharedSeed> seeds;
  // How many ranks have a first time of exactly 0, which is how a clock that starts at zero shows.
  unsigned long long at_zero;
  double earliest;
  double latest;
  // Records beyond the first of their value: three of one value and two of another are 3 copies.
  unsigned long long copies;
  // Different values that were made more than once, however often each was.
  unsigned long long values;
  // At most the first five such values, in merged order; copies and values still count the rest.
  Shown shown;
};

// The label alone, since the whole situation would bury the message of a failed case.
void PrintTo(const Situation &situation, std::ostream *os) {
  *os << situation.label;
}

// Their numbers are the statuses 0, 1 and 2, in rising order of how bad the finding is.
constexpr Verdict distinct = Verdict::distinct;
constexpr Verdict can_be_equal = Verdict::can_be_equal;
constexpr Verdict equal_seen = Verdict::equal_seen;

// The members follow the order of Situation. The array is filled at run time and has to stay below
// the strings that it uses, such as alike, which are set up in the order they stand. An example of
// the times: ranks at 0, 7.5, 0 and 3.25 give 2 at zero, an earliest of 0 and a latest of 7.5.
const Situation situations[] = {
    {"OneHostOfDistinctProcesses",
     {report("node1", 100, 0), report("node1", 101, 0), report("node1", 102, 0),
      report("node1", 103, 0)},
     1000,
     {},
     distinct,
     0,
     1,
     {},
     false,
     {},
     4,
     0,
     0,
     0,
     0,
     {}},
    {"OneRankOfARealClock",
     {report("node1", 100, 12.5)},
     1,
     {},
     distinct,
     0,
     1,
     {},
     false,
     {},
     0,
     12.5,
     12.5,
     0,
     0,
     {}},
    {"OneRankAtZero",
     {report("node1", 100, 0)},
     1000,
     {},
     distinct,
     0,
     1,
     {},
     false,
     {},
     1,
     0,
     0,
     0,
     0,
     {}},
    {"HostsNamedApartGiveTheEarliestAndLatestTime",
     {report("a", 1, 2.25), report("b", 1, 1.5), report("c", 1, 3.0)},
     10,
     {},
     distinct,
     0,
     3,
     {},
     false,
     {},
     0,
     1.5,
     3.0,
     0,
     0,
     {}},
    {"MixedClocksCountTheRanksAtZero",
     {report("a", 1, 0), report("b", 1, 7.5), report("c", 1, 0),
      report("d", 1, 3.25)},
     5,
     {},
     distinct,
     0,
     4,
     {},
     false,
     {},
     2,
     0,
     7.5,
     0,
     0,
     {}},
    {"TimesOfManyDigits",
     {report("x", 1, 0.1), report("y", 1, 2.0 / 3.0), report("z", 1, 1e-300)},
     3,
     {},
     distinct,
     0,
     3,
     {},
     false,
     {},
     0,
     1e-300,
     2.0 / 3.0,
     0,
     0,
     {}},
    {"HostsNamedAlikeOfOneProcessIdCanBeEqual",
     {report(alike + "0", 1, 0), report(alike + "1", 1, 0),
      report(alike + "2", 1, 0), report(alike + "3", 1, 0)},
     1000,
     {},
     can_be_equal,
     1,
     4,
     {{alike_field, names(alike, 4)}},
     true,
     {{1, alike_field, {0, 1, 2, 3}, names(alike, 4)}},
     4,
     0,
     0,
     0,
     0,
     {}},
    {"FiveHostsNamedAlikeOfTheirOwnProcessIds",
     hosts(alike, 5, 1.0),
     2,
     {},
     distinct,
     0,
     5,
     {{alike_field, names(alike, 5)}},
     true,
     {},
     0,
     1.0,
     1.0,
     0,
     0,
     {}},
    {"RanksOfOneHostNameAndProcessId",
     {report("node1", 1, 0), report("node1", 1, 0), report("node1", 1, 0),
      report("node1", 1, 0)},
     1000,
     {},
     can_be_equal,
     1,
     1,
     {},
     false,
     {{1, "node1", {0, 1, 2, 3}, {"node1"}}},
     4,
     0,
     0,
     0,
     0,
     {}},
    {"SeedsOfRanksApartAndInARun",
     {report("p", 7, 1), report("p", 9, 1), report("p", 7, 1),
      report("p", 9, 1), report("p", 9, 1), report("p", 5, 1),
      report("p", 5, 1), report("p", 5, 1)},
     1,
     {},
     can_be_equal,
     1,
     1,
     {},
     false,
     {{5, "p", {5, 6, 7}, {"p"}},
      {7, "p", {0, 2}, {"p"}},
      {9, "p", {1, 3, 4}, {"p"}}},
     0,
     1,
     1,
     0,
     0,
     {}},
    {"MoreThanEightSharedSeeds",
     pairs_sharing_a_seed(10),
     3,
     {},
     can_be_equal,
     1,
     1,
     {},
     false,
     seeds_of_pairs(10),
     20,
     0,
     0,
     0,
     0,
     {}},
    {"MoreThanEightSharedFields",
     nine_fields_of_two(),
     1,
     {},
     distinct,
     0,
     18,
     nine_fields(),
     true,
     {},
     18,
     0,
     0,
     0,
     0,
     {}},
    {"EqualIdentifiersAreCountedWithTheRanksThatMadeThem",
     std::vector<RankReport>(8, report("node", 1, 0)),
     100,
     {{record(3, 0, "node"), 5},
      {record(3, 0, "node"), 6},
      {record(3, 0, "node"), 7},
      {record(4, 0, "node"), 0},
      {record(4, 0, "node"), 2}},
     equal_seen,
     2,
     1,
     {},
     false,
     {{1, "node", {0, 1, 2, 3, 4, 5, 6, 7}, {"node"}}},
     8,
     0,
     0,
     3,
     2,
     {{3, {5, 6, 7}}, {2, {0, 2}}}},
    {"MoreThanFiveRepeatedValues",
     {report("a", 1, 0), report("b", 2, 0)},
     7,
     seven_values_twice(),
     equal_seen,
     2,
     2,
     {},
     false,
     {},
     2,
     0,
     0,
     7,
     7,
     Shown(5, {2, {0, 1}})},
    {"HostNamesOfControlBytes",
     {report(escaped_host + "1", 1, 1), report(escaped_host + "2", 2, 1)},
     1,
     {},
     distinct,
     0,
     2,
     {{escaped_host.substr(0, VARN_UUID_NAME_BYTES),
       {escaped_host + "1", escaped_host + "2"}}},
     true,
     {},
     0,
     1,
     1,
     0,
     0,
     {}},
    {"HostNamesOfAnyByte",
     {report(any_byte_host + "1", 1, 1), report(any_byte_host + "2", 1, 1)},
     1,
     {},
     can_be_equal,
     1,
     2,
     {{any_byte_host.substr(0, VARN_UUID_NAME_BYTES),
       {any_byte_host + "1", any_byte_host + "2"}}},
     true,
     {{1,
       any_byte_host.substr(0, VARN_UUID_NAME_BYTES),
       {0, 1},
       {any_byte_host + "1", any_byte_host + "2"}}},
     0,
     1,
     1,
     0,
     0,
     {}},
    // One copy is enough: equal identifiers were made, though no two ranks
    // share a seed (a fault elsewhere, or a host's clock set back).
    {"OneValueMadeTwiceWithoutASharedSeed",
     {report("a", 1, 1), report("b", 2, 1)},
     10,
     {{record(5, 1, "a"), 0}, {record(5, 1, "a"), 1}},
     equal_seen,
     2,
     2,
     {},
     false,
     {},
     0,
     1,
     1,
     1,
     1,
     {{2, {0, 1}}}},
    // Hosts numbered as people number them, not as text sorts them.
    {"HostsInTheOrderOfTheirNumbers",
     {report(alike + "10", 1, 0), report(alike + "2", 1, 0),
      report(alike + "1", 1, 0)},
     1,
     {},
     can_be_equal,
     1,
     3,
     {{alike_field, {alike + "1", alike + "2", alike + "10"}}},
     true,
     {{1, alike_field, {0, 1, 2}, {alike + "1", alike + "2", alike + "10"}}},
     3,
     0,
     0,
     0,
     0,
     {}},
};

// Both tables are tied together by label only, so a mistyped one throws and fails its case instead
// of quietly testing something else. Comparing with a std::string compares the text, not the
// pointers.
const Situation &situation_of(const std::string &label) {
  for (const Situation &situation : situations) {
    if (label == situation.label) {
      return situation;
    }
  }
  throw std::invalid_argument("no situation " + label);
}

// The path of the program without its messages: the reports and the count of repeats go into
// analyse. Nothing is kept between calls, so the cases for findings, wording and JSON do not
// depend on each other.
Findings findings_of(const Situation &situation) {
  return analyse(situation.reports, situation.per_rank,
                 repeats_of(situation.repeated));
}

class AnalysisFindings : public testing::TestWithParam<Situation> {};

// Checks every member that the table and the JSON draw on, with EXPECT, so that one run shows all
// that is wrong with a situation.
TEST_P(AnalysisFindings, FindWhatCanMakeTwoEqualAndTheStatus) {
  const Situation &s = GetParam();
  const Findings findings = findings_of(s);
  EXPECT_EQ(findings.verdict, s.verdict);
  // Checked apart from the verdict, since the line above would still hold if the enumerators were
  // renumbered.
  EXPECT_EQ(static_cast<int>(findings.verdict), s.status);
  // One report stands for one rank.
  EXPECT_EQ(findings.ranks, s.reports.size());
  EXPECT_EQ(findings.hosts, s.hosts);
  EXPECT_EQ(findings.per_rank, s.per_rank);
  EXPECT_EQ(findings.shared_fields, s.fields);
  EXPECT_EQ(findings.field_shared, s.field_shared);
  EXPECT_EQ(findings.shared_seeds, s.seeds);
  EXPECT_EQ(findings.at_zero, s.at_zero);
  // Compared exactly: the earliest and latest are reported times picked out, not computed, so even
  // 1e-300 has to come through unchanged.
  EXPECT_EQ(findings.earliest, s.earliest);
  EXPECT_EQ(findings.latest, s.latest);
  EXPECT_EQ(findings.repeats.copies, s.copies);
  EXPECT_EQ(findings.repeats.values, s.values);
  // Fatal if it fails, as the loop below indexes both lists by the length of the expected one.
  ASSERT_EQ(findings.repeats.shown.size(), s.shown.size());
  for (std::size_t i = 0; i < s.shown.size(); ++i) {
    EXPECT_EQ(findings.repeats.shown[i].times, s.shown[i].first) << i;
    EXPECT_EQ(findings.repeats.shown[i].ranks, s.shown[i].second) << i;
  }
}

// Names the cases after their situations, so that a failure reads as the situation and not as an
// index. The findings and the JSON tests share it.
std::string label_of(const testing::TestParamInfo<Situation> &info) {
  return info.param.label;
}

INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisFindings,
                         testing::ValuesIn(situations), label_of);

// The table's words for a situation: rows that come one after another in
// it, from the first row of that label on.
struct Wording {
  // Names the gtest case, so it has to be unique even where several wordings are about one
  // situation.
  const char *label;
  // The label of an entry of situations, looked up by situation_of.
  const char *situation;
  // At least one row, and the first with a label, as the search in the table starts from it. A row
  // with an empty label continues the one above it.
  std::vector<Row> rows;
};

void PrintTo(const Wording &wording, std::ostream *os) { *os << wording.label; }

// Stands alone where neither caveat applies, as with one rank whose clock is at 12.5 s.
const std::string distinct_verdict = "no two of these identifiers can be equal";
// Follows the distinct verdict where hosts share a name field but no seed. It starts with its own
// separator, so that the caveats can simply be appended, this one before zero_caveat.
const std::string field_caveat =
    "; hosts that share a name field are told apart by the process id alone, "
    "which containers and hosts started alike share";
// Follows the distinct verdict as soon as one rank's clock starts at zero, as with 2 of 4. The
// other two verdicts are expected without caveats.
const std::string zero_caveat =
    "; but as the clock starts at zero, a later job that reuses a process id "
    "on a host makes that process's first identifier again: keep identifiers "
    "with the job that made them, or reseed after VARN_Uuid_init";
// Ends both bad verdicts. It has to stand above them, as these strings are put together at run
// time from top to bottom.
const std::string reseed =
    "reseed the process-wide generator right after VARN_Uuid_init with the "
    "rank and a real-time clock (seed48), or give the hosts names that differ "
    "within their first 20 bytes";
const std::string can_be_equal_verdict =
    "identifiers can be equal: ranks with the same process id and name field "
    "draw the same random numbers, and only the time tells them apart; " +
    reseed;
// Used whether or not a shared seed explains the equal identifiers.
const std::string equal_verdict = "equal identifiers were made: " + reseed;
// The ranks of one host name and process id: where they are.
std::string containers(const std::string &host) {
  // For a seed whose ranks all report one host name. Where they report several, the row is
  // expected to list them after "on hosts" instead, without this explanation.
  return " on host " + host +
         ", which share host name and process id: containers on one host, or "
         "hosts that report the same name";
}
// For several ranks that all start at zero. One rank alone is worded "on the one rank", and a
// mixture gives the count, "on 2 of 4 ranks".
const std::string all_at_zero =
    "0.000000 s on every rank: the clock starts at zero";

// The rows for pairs_sharing_a_seed(pairs) where the table lists only the first shown of them. It
// expects shown to be less than pairs, as it always adds the row for the rest.
std::vector<Row> seed_rows_of_pairs(int pairs, int shown) {
  std::vector<Row> rows;
  // One more than shown, for the closing "and ... more".
  rows.reserve(static_cast<std::size_t>(shown) + 1);
  for (int i = 0; i < shown; ++i) {
    // Only the first row carries the label. For i = 3 of 10 pairs the text names process id 103
    // and ranks 3, 13: two ranks apart are listed, not joined to a range.
    rows.push_back({i == 0 ? "same process id" : "",
                    "process id " + std::to_string(100 + i) +
                        " and \"node\": ranks " + std::to_string(i) + ", " +
                        std::to_string(i + pairs) + containers("node")});
  }
  // With 10 pairs and 8 shown, "and 2 more".
  rows.push_back({"", "and " + std::to_string(pairs - shown) + " more"});
  return rows;
}

std::vector<Row> nine_fields_rows() {
  std::vector<Row> rows;
  // Eight of the nine fields, as many as the table lists before it cuts the rest short.
  for (int field = 0; field < 8; ++field) {
    // The 18 bytes that field and hosts have in common here: "by" completes the field of 20, and
    // "bytes-0" and "bytes-1" complete the two host names.
    const std::string name = "field-" + std::to_string(field) + "-of-twenty-";
    std::string text = "2 hosts as \"";
    text += name + "by\": ";
    text += name + "bytes-0, ";
    text += name + "bytes-1";
    rows.push_back({field == 0 ? "same name field" : "", text});
  }
  rows.push_back({"", "and 1 more"});
  // The row that follows the list of fields, included to show that "and 1 more" ends it. The
  // process ids are all different, so there is none to name.
  rows.push_back({"same process id",
                  "none: no two ranks share a process id and a name field"});
  return rows;
}

std::vector<Row> repeated_rows() {
  // 14 is 2 ranks of 7 identifiers each; 7 of them are the second of their value.
  std::vector<Row> rows = {
      {"equal identifiers",
       "7 of 14 repeat another, 7 values made more than once"}};
  // Five of the seven values. The text of each is random number, time and name: value 2 at time 0
  // from "node" reads 2-0.000000-node.
  for (int value = 0; value < 5; ++value) {
    rows.push_back({"", std::to_string(value) +
                            "-0.000000-node made 2 times, by ranks 0-1"});
  }
  // The two values past the five; the counts in the first row include them.
  rows.push_back({"", "and 2 more"});
  // Directly after the repeated values, so the case also fails if a sixth value is listed.
  rows.push_back({"verdict", equal_verdict});
  return rows;
}

// Each case names a situation and a run of its rows; one situation can serve several cases, as
// MoreThanEightSharedFields does for the cut list and for both caveats. The totals are ranks times
// identifiers: 8 ranks of 100 give "3 of 800", 2 of 10 give "1 of 20". Like situations, the array
// has to stay below the strings it uses.
const Wording wordings[] = {
    {"OneHostOfDistinctProcesses",
     "OneHostOfDistinctProcesses",
     {{"ranks", "4 ranks on 1 host, 1000 identifiers each"},
      {"same name field", "none: one host"},
      {"same process id",
       "none: no two ranks share a process id and a name field"},
      {"first time", all_at_zero},
      {"equal identifiers", "none of 4000"},
      {"verdict", distinct_verdict + zero_caveat}}},
    {"OneRankOfARealClockInTheSingularWithoutCaveat",
     "OneRankOfARealClock",
     {{"ranks", "1 rank on 1 host, 1 identifier each"}}},
    {"OneRankOfARealClockTime",
     "OneRankOfARealClock",
     {{"first time",
       "12.500000 s on the one rank: the clock does not start at zero"},
      {"equal identifiers", "none of 1"},
      {"verdict", distinct_verdict}}},
    {"OneRankAtZero",
     "OneRankAtZero",
     {{"first time", "0.000000 s on the one rank: the clock starts at zero"}}},
    {"HostsNamedApart",
     "HostsNamedApartGiveTheEarliestAndLatestTime",
     {{"same name field",
       "none: the hosts' names differ within their first 20 bytes"}}},
    {"EarliestAndLatestTime",
     "HostsNamedApartGiveTheEarliestAndLatestTime",
     {{"first time",
       "from 1.500000 to 3.000000 s: the clock does not start at zero"}}},
    {"MixedClocks",
     "MixedClocksCountTheRanksAtZero",
     {{"first time",
       "0.000000 s on 2 of 4 ranks: the clock starts at zero; up to 7.500000 "
       "s on the others"},
      {"equal identifiers", "none of 20"},
      {"verdict", distinct_verdict + zero_caveat}}},
    {"HostsNamedAlikeCanBeEqual",
     "HostsNamedAlikeOfOneProcessIdCanBeEqual",
     {{"same name field", "4 hosts as \"compute-node-0000000\": " + alike +
                              "0, " + alike + "1, " + alike + "2, " + alike +
                              "3"},
      {"same process id",
       "process id 1 and \"compute-node-0000000\": ranks 0-3 on hosts " +
           alike + "0, " + alike + "1, " + alike + "2, " + alike + "3"},
      {"first time", all_at_zero},
      {"equal identifiers", "none of 4000"},
      {"verdict", can_be_equal_verdict}}},
    {"FiveHostsNamedAlikeListFourAndWarn",
     "FiveHostsNamedAlikeOfTheirOwnProcessIds",
     {{"same name field", "5 hosts as \"compute-node-0000000\": " + alike +
                              "0, " + alike + "1, " + alike + "2, " + alike +
                              "3 and 1 more"},
      {"same process id",
       "none: no two ranks share a process id and a name field"},
      {"first time",
       "from 1.000000 to 1.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 10"},
      {"verdict", distinct_verdict + field_caveat}}},
    {"RanksOfOneHostNameAndProcessIdAreContainers",
     "RanksOfOneHostNameAndProcessId",
     {{"same process id",
       "process id 1 and \"node1\": ranks 0-3" + containers("node1")}}},
    {"SeedsAreListedByRange",
     "SeedsOfRanksApartAndInARun",
     {{"same process id",
       "process id 5 and \"p\": ranks 5-7" + containers("p")},
      {"", "process id 7 and \"p\": ranks 0, 2" + containers("p")},
      {"", "process id 9 and \"p\": ranks 1, 3-4" + containers("p")},
      {"first time",
       "from 1.000000 to 1.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 8"}}},
    {"MoreThanEightSharedSeedsAreCutShort", "MoreThanEightSharedSeeds",
     seed_rows_of_pairs(10, 8)},
    {"MoreThanEightSharedFieldsAreCutShort", "MoreThanEightSharedFields",
     nine_fields_rows()},
    {"BothCaveats",
     "MoreThanEightSharedFields",
     {{"verdict", distinct_verdict + field_caveat + zero_caveat}}},
    {"EqualIdentifiersWithTheRanksThatMadeThem",
     "EqualIdentifiersAreCountedWithTheRanksThatMadeThem",
     {{"equal identifiers",
       "3 of 800 repeat another, 2 values made more than once"},
      {"", "3-0.000000-node made 3 times, by ranks 5-7"},
      {"", "4-0.000000-node made 2 times, by ranks 0, 2"},
      {"verdict", equal_verdict}}},
    {"MoreThanFiveRepeatedValuesShowFive", "MoreThanFiveRepeatedValues",
     repeated_rows()},
    {"HostNamesAndFieldsAreEscaped",
     "HostNamesOfControlBytes",
     {{"same name field",
       "2 hosts as \"bad\\x20name\\x1b[2J-and-mor\": "
       "bad\\x20name\\x1b[2J-and-more-bytes-1, "
       "bad\\x20name\\x1b[2J-and-more-bytes-2"},
      {"same process id",
       "none: no two ranks share a process id and a name field"},
      {"first time",
       "from 1.000000 to 1.000000 s: the clock does not start at zero"},
      {"equal identifiers", "none of 2"},
      {"verdict", distinct_verdict + field_caveat}}},
    {"QuotesBackslashesAndBytesPastAsciiAreEscaped",
     "HostNamesOfAnyByte",
     {{"same process id",
       "process id 1 and \"q\\x22uote\\x5cback\\xff-and-mor\": ranks 0-1 on "
       "hosts q\\x22uote\\x5cback\\xff-and-more-bytes-1, "
       "q\\x22uote\\x5cback\\xff-and-more-bytes-2"}}},
    {"HostsListedInTheOrderOfTheirNumbers",
     "HostsInTheOrderOfTheirNumbers",
     {{"same name field", "3 hosts as \"compute-node-0000000\": " + alike +
                              "1, " + alike + "2, " + alike + "10"},
      {"same process id",
       "process id 1 and \"compute-node-0000000\": ranks 0-2 on hosts " +
           alike + "1, " + alike + "2, " + alike + "10"}}},
    {"OneCopyIsEqualIdentifiers",
     "OneValueMadeTwiceWithoutASharedSeed",
     {{"equal identifiers",
       "1 of 20 repeat another, 1 value made more than once"},
      {"", "5-1.000000-a made 2 times, by ranks 0-1"},
      {"verdict", equal_verdict}}},
};

class AnalysisWording : public testing::TestWithParam<Wording> {};

// Cuts out of the whole table the run of rows that starts at the wording's first label, as long as
// the wording is, and compares the two.
TEST_P(AnalysisWording, SaysSoInTheseRows) {
  const Wording &wording = GetParam();
  const std::vector<Row> table =
      table_rows(findings_of(situation_of(wording.situation)));
  // The first row of that label. The rows after it are taken by position, as continuation rows
  // have no label to search for.
  const auto first = std::find_if(
      table.begin(), table.end(),
      [&](const Row &row) { return row.label == wording.rows.front().label; });
  // Fatal, since there would be no row to start the copy from.
  ASSERT_NE(first, table.end()) << "no row " << wording.rows.front().label;
  // The length is held to what is left of the table, so a table that ends too early gives fewer
  // rows and a failed comparison, not a read past its end.
  const std::vector<Row> rows(
      first, first + std::min<std::ptrdiff_t>(
                         table.end() - first,
                         static_cast<std::ptrdiff_t>(wording.rows.size())));
  EXPECT_EQ(rows, wording.rows);
  // Holds for every wording, whatever rows it is about: the table ends with the verdict, and its
  // text is that of advice(), which the JSON carries too.
  EXPECT_EQ(
      table.back(),
      (Row{"verdict", advice(findings_of(situation_of(wording.situation)))}));
}

INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisWording, testing::ValuesIn(wordings),
                         [](const testing::TestParamInfo<Wording> &info) {
                           // label_of takes a Situation, so the wordings need a namer of their
                           // own.
                           return std::string(info.param.label);
                         });

// JSON's strings, as a parser reads them: each byte as a code point of its
// own, which \u00XX gives; back to those bytes.
std::string bytes_of(const std::string &utf8) {
  // Undoes the parser's UTF-8 for code points up to U+00FF, one byte for each; a higher code point
  // would not come back right.
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // ASCII stands for itself. A lead byte at the very end has no second byte to join, so it is
    // kept as it is and the comparison fails on it.
    if (lead < 0x80 || i + 1 == utf8.size()) {
      bytes += utf8[i];
    } else {  // U+0080 to U+00FF, in two bytes
      const auto next = static_cast<unsigned char>(utf8[++i]);
      bytes += static_cast<char>(((lead & 0x1fU) << 6U) | (next & 0x3fU));
    }
  }
  return bytes;
}

// As a set, so the order of the JSON array is not tested, only which ranks it holds.
std::set<int> ranks_of(const nlohmann::json &ranks) {
  return ranks.get<std::set<int>>();
}

class AnalysisJson : public testing::TestWithParam<Situation> {};

// Compares the JSON with the findings it was written from, not with the situation's expected
// values; that the findings are right is for AnalysisFindings to show.
TEST_P(AnalysisJson, ReadsBackAsTheFindings) {
  const Findings findings = findings_of(GetParam());
  const std::string text = findings_json(findings);
  // The JSON has to be one line, without a newline at its end either, even for host names of
  // control bytes.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The parser throws on malformed text, and at() below on a missing key, so either fails the
  // case.
  const nlohmann::json j = nlohmann::json::parse(text);
  EXPECT_EQ(j.at("ranks").get<unsigned long long>(), findings.ranks);
  EXPECT_EQ(j.at("hosts").get<unsigned long long>(), findings.hosts);
  EXPECT_EQ(j.at("identifiers_per_rank").get<unsigned long long>(),
            findings.per_rank);
  // The total is a member of its own in the JSON, but not in the findings, so it is worked out
  // here.
  EXPECT_EQ(j.at("identifiers").get<unsigned long long>(),
            findings.per_rank * findings.ranks);

  // Rebuilt as the findings' own type, so that one comparison covers the number of entries, their
  // order and their text.
  std::vector<SharedField> fields;
  for (const nlohmann::json &shared : j.at("same_name_field")) {
    std::vector<std::string> hosts;
    for (const nlohmann::json &host : shared.at("hosts")) {
      // Back to the bytes of the name: any_byte_host holds 0xff, which the parser gives as two
      // bytes.
      hosts.push_back(bytes_of(host.get<std::string>()));
    }
    fields.push_back(
        {bytes_of(shared.at("name_field").get<std::string>()), hosts});
  }
  EXPECT_EQ(fields, findings.shared_fields);
  EXPECT_EQ(j.at("name_field_shared").get<bool>(), findings.field_shared);

  std::vector<SharedSeed> seeds;
  for (const nlohmann::json &seed : j.at("same_process_id")) {
    std::vector<std::string> hosts;
    for (const nlohmann::json &host : seed.at("hosts")) {
      hosts.push_back(bytes_of(host.get<std::string>()));
    }
    // Each member is read by its key, so the order of the keys in the JSON does not matter.
    seeds.push_back({seed.at("process_id").get<int>(),
                     bytes_of(seed.at("name_field").get<std::string>()),
                     ranks_of(seed.at("ranks")), hosts});
    // The flag tells the reader of the JSON what the table says in words: several ranks of one
    // host name and process id, as containers on one host have.
    EXPECT_EQ(seed.at("one_host_name").get<bool>(), hosts.size() == 1);
  }
  EXPECT_EQ(seeds, findings.shared_seeds);

  const nlohmann::json &first_time = j.at("first_time");
  EXPECT_EQ(first_time.at("ranks_at_zero").get<unsigned long long>(),
            findings.at_zero);
  // The very doubles, not the nearest of fewer digits.
  EXPECT_EQ(first_time.at("earliest").get<double>(), findings.earliest);
  // An exact comparison again: the JSON has to carry enough digits for 2.0 / 3.0 to be read back
  // as the same double.
  EXPECT_EQ(first_time.at("latest").get<double>(), findings.latest);

  // Holds the counts of all repeats, while first_values lists at most five of the values.
  const nlohmann::json &equal = j.at("equal_identifiers");
  EXPECT_EQ(equal.at("repeating").get<unsigned long long>(),
            findings.repeats.copies);
  EXPECT_EQ(equal.at("values").get<unsigned long long>(),
            findings.repeats.values);
  const nlohmann::json &values = equal.at("first_values");
  // Fatal, as the loop indexes the findings by the length of the JSON array.
  ASSERT_EQ(values.size(), findings.repeats.shown.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Repeats::Value &value = findings.repeats.shown[i];
    char text_form[VARN_UUID_TEXT_BYTES];
    // The library's own text form is the reference for the JSON's text.
    VARN_Uuid_sprint(value.record.bytes, text_form);
    EXPECT_EQ(bytes_of(values[i].at("text").get<std::string>()), text_form);
    const std::string hex = values[i].at("bytes").get<std::string>();
    // Two digits for each byte. Fatal, since substr and stoul below would throw on a string that
    // is too short.
    ASSERT_EQ(hex.size(), 2 * sizeof value.record.bytes);
    for (std::size_t b = 0; b < sizeof value.record.bytes; ++b) {
      // Two digits at a time, read in base 16: "0a" has to be byte 10.
      EXPECT_EQ(std::stoul(hex.substr(2 * b, 2), nullptr, 16),
                value.record.bytes[b])
          << "byte " << b;
    }
    EXPECT_EQ(values[i].at("times").get<unsigned long long>(), value.times);
    EXPECT_EQ(ranks_of(values[i].at("ranks")), value.ranks);
  }

  // Indexed by the verdict's number, so the words have to stand in the order of the enumerators.
  const char *names[] = {"distinct", "can_be_equal", "equal_seen"};
  const int status = static_cast<int>(findings.verdict);
  EXPECT_EQ(j.at("verdict").get<std::string>(), names[status]);
  EXPECT_EQ(j.at("status").get<int>(), status);
  // The same text as in the table's last row, caveats included.
  EXPECT_EQ(j.at("advice").get<std::string>(), advice(findings));
}

// The same situations as for the findings, so a situation added there is tested as JSON as well.
INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisJson, testing::ValuesIn(situations),
                         label_of);

// A time that is not finite, which a rank's bytes can still hold, is JSON's
// null, as JSON has no such number.
TEST(AnalysisJsonTimes, ThatAreNotFiniteAreNull) {
  // One infinite time beside a finite one, so that only the latest is affected and the earliest
  // still has to be a number. The process ids and hosts differ and there are no repeats, to keep
  // all else plain.
  const Findings findings =
      analyse({report("a", 1, std::numeric_limits<double>::infinity()),
               report("b", 2, 1.0)},
              1, {});
  const nlohmann::json j = nlohmann::json::parse(findings_json(findings));
  EXPECT_EQ(j.at("first_time").at("earliest").get<double>(), 1.0);
  // The key has to be there, with null as its value: at() would throw if it were left out.
  EXPECT_TRUE(j.at("first_time").at("latest").is_null());
}

// The count of equal identifiers, as the merged order gives them.
struct Sequence {
  // The name of the gtest case.
  const char *label;
  // Equal records next to each other, as the counter meets them after the merge.
  Merged merged;
  // All records added, repeated or not.
  unsigned long long records;
  // For a, a, b, c, c, c these are 1 of a and 2 of c, so 3; b adds none.
  unsigned long long copies;
  // In the same example 2, a and c.
  unsigned long long values;
  std::vector<std::pair<unsigned long long, std::set<int>>>
      shown;  // times, ranks
};

void PrintTo(const Sequence &sequence, std::ostream *os) {
  *os << sequence.label;
}

// These three differ in the random number alone and ascend in the merged order, which
// AnalysisOrder relies on. They have to be set up before sequences, which copies them.
const Record a = record(1, 0, "n");
const Record b = record(2, 0, "n");
const Record c = record(3, 0, "n");

// Each value is made times times, each time by another rank, from 0 on. 7 values of 3 are 21
// records, of which 14 are copies.
Merged many_values(int values, int times) {
  Merged merged;
  for (int value = 0; value < values; ++value) {
    for (int time = 0; time < times; ++time) {
      merged.push_back({record(value, 0, "n"), time});
    }
  }
  return merged;
}

// The edges of the count: a sequence that ends within a repeated value, a single record, a rank
// that repeats itself and so appears once in the set though three times in the count, and more
// values than are shown.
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

// Feeds the counter directly, without analyse, so that a wrong count can be told from a wrong use
// of it.
TEST_P(AnalysisRepeats, CountsEachCopyAndCreditsEveryRankOfAValue) {
  const Sequence &sequence = GetParam();
  RepeatCounter counter;
  for (const auto &[each, rank] : sequence.merged) {
    counter.add(each, rank);
  }
  // Read after the last add: the total has to include the values that were made once.
  EXPECT_EQ(counter.records(), sequence.records);
  const Repeats &repeats = counter.repeats();
  EXPECT_EQ(repeats.copies, sequence.copies);
  EXPECT_EQ(repeats.values, sequence.values);
  // Fatal before the loop, which indexes both lists. For seven repeated values both hold five.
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

// A set, so the ranks come sorted and without duplicates, which ranges() needs to find its runs.
struct RankRange {
  std::set<int> ranks;
  const char *text;
};

class AnalysisRanges : public testing::TestWithParam<RankRange> {};

TEST_P(AnalysisRanges, JoinOnlyRanksThatFollowOneAnother) {
  EXPECT_EQ(ranges(GetParam().ranks), GetParam().text);
}

// Two neighbours already make a range, 7-8, while 0 and 2 stay apart because 1 is missing. Runs at
// the start, in the middle and at the end each have a case, as the end of the set also has to
// close a run.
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
  // What before(first, second) has to give; the reverse is not called.
  bool before;
};

void PrintTo(const Pair &pair, std::ostream *os) { *os << pair.label; }

class AnalysisOrder : public testing::TestWithParam<Pair> {};

TEST_P(AnalysisOrder, IsStrict) {
  EXPECT_EQ(before(GetParam().first, GetParam().second), GetParam().before);
}

// AnEqualRecord is another object with the same bytes, so that an order that compares addresses
// would not pass. In LesserOnlyInTheName the random number and the time are equal and "m" against
// "n" decides: without the name in the order, different records would count as equal.
INSTANTIATE_TEST_SUITE_P(
    Analysis, AnalysisOrder,
    testing::Values(Pair{"Itself", a, a, false},
                    Pair{"AnEqualRecord", b, record(2, 0, "n"), false},
                    Pair{"ALesser", a, b, true}, Pair{"AGreater", c, b, false},
                    Pair{"LesserOnlyInTheName", record(1, 0, "m"), a, true}),
    [](const testing::TestParamInfo<Pair> &info) {
      return std::string(info.param.label);
    });

// Host names as people number them.
struct NamePair {
  const char *first;
  const char *second;
  // What natural_before(first, second) has to give; false can mean after or equal.
  bool before;
};

class AnalysisHostOrder : public testing::TestWithParam<NamePair> {};

TEST_P(AnalysisHostOrder, NumbersByTheirValue) {
  const NamePair &pair = GetParam();
  EXPECT_EQ(natural_before(pair.first, pair.second), pair.before)
      << pair.first << " before " << pair.second;
  // An order cannot hold both ways. Where before is false the reverse is not checked, as it
  // differs: node10 and node2 reversed are in order, node9 and itself are not.
  if (pair.before) {
    EXPECT_FALSE(natural_before(pair.second, pair.first))
        << pair.second << " before " << pair.first;
  }
}

// Besides plain numbers: 007 and 7 have one value, so the bytes decide and '0' comes first, which
// keeps different names from being equal; a number longer than 64 bits hold must not upset the
// order; and 0xff has to come after '1', which it would not as a negative char.
INSTANTIATE_TEST_SUITE_P(
    Analysis, AnalysisHostOrder,
    testing::Values(
        NamePair{"node2", "node10", true}, NamePair{"node10", "node2", false},
        NamePair{"node9", "node9", false}, NamePair{"node", "node0", true},
        NamePair{"node007", "node7", true},  // by their bytes
        NamePair{"node7", "node007", false}, NamePair{"node08", "node7", false},
        NamePair{"rack1-node10", "rack1-node9", false},
        NamePair{"rack2-node1", "rack10-node1", true},
        NamePair{"a99999999999999999999999", "b1", true},
        NamePair{"n-1", "n1", true},  // '-' before a digit
        NamePair{"n1x", "n1", false}, NamePair{"n\xff", "n1", false}));

}  // namespace
}  // namespace varn_uuid_tool
