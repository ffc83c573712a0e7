// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "findings.h"

#include <algorithm>
#include <map>
#include <utility>

namespace varn_uuid_tool {

namespace {

// Groups the ranks' reports by name field, and by process id with name field, then turns the
// groups that share something into findings and a verdict. analyse fills its maps in one pass and
// reads them out afterwards. NaturalOrder keeps the host sets sorted by natural_before, so the
// lists copied from them need no sorting. That order must tell apart two names that differ at all,
// as a set drops what it takes for equal.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct NaturalOrder {
  bool operator()(const std::string &a, const std::string &b) const {
    return natural_before(a, b);
  }
};

using HostNames = std::set<std::string, NaturalOrder>;

}  // namespace

bool natural_before(const std::string &a, const std::string &b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (!is_digit(a[i]) || !is_digit(b[j])) {
      if (a[i] != b[j]) {
        return static_cast<unsigned char>(a[i]) <
               static_cast<unsigned char>(b[j]);
      }
      ++i;
      ++j;
      continue;
    }
    // Two numbers: the one of fewer digits, past its leading zeros, is the
    // smaller; of as many, the first digit that differs tells.
    std::size_t a_end = i;
    std::size_t b_end = j;
    while (a_end < a.size() && is_digit(a[a_end])) {
      ++a_end;
    }
    while (b_end < b.size() && is_digit(b[b_end])) {
      ++b_end;
    }
    // The last digit stays even where it is 0, so that 000 and 0 both count as one digit.
    while (i + 1 < a_end && a[i] == '0') {
      ++i;
    }
    while (j + 1 < b_end && b[j] == '0') {
      ++j;
    }
    // Lengths and characters are compared, with no conversion to an integer, so a long run cannot
    // overflow: 007 against 10 is one digit against two, and comes first.
    if (a_end - i != b_end - j) {
      return a_end - i < b_end - j;
    }
    const int order = a.compare(i, a_end - i, b, j, b_end - j);
    if (order != 0) {
      return order < 0;
    }
    i = a_end;
    j = b_end;
  }
  if (i < a.size() || j < b.size()) {
    return j < b.size();  // the one that ended first
  }
  // node01 comes before node1 here; identical names give false, as a set's order must.
  return a < b;  // alike but for leading zeros
}

Findings analyse(const std::vector<RankReport> &reports,
                 unsigned long long per_rank, const Repeats &repeats) {
  std::set<std::string> hosts;
  std::map<std::string, HostNames> hosts_of_field;
  struct Seed {
    std::set<int> ranks;
    HostNames hosts;
  };
  std::map<std::pair<int, std::string>, Seed> seeds;
  Findings findings;
  findings.ranks = reports.size();
  findings.per_rank = per_rank;
  findings.earliest = reports.front().first_time;
  findings.latest = findings.earliest;
  for (std::size_t rank = 0; rank < reports.size(); ++rank) {
    const RankReport &report = reports[rank];
    hosts.insert(report.host);
    hosts_of_field[report.name_field].insert(report.host);
    Seed &seed = seeds[{report.pid, report.name_field}];
    seed.ranks.insert(static_cast<int>(rank));
    seed.hosts.insert(report.host);
    findings.at_zero += report.first_time == 0.0;
    findings.earliest = std::min(findings.earliest, report.first_time);
    findings.latest = std::max(findings.latest, report.first_time);
  }
  findings.hosts = hosts.size();
  for (const auto &[field, names] : hosts_of_field) {
    if (names.size() > 1) {
      findings.shared_fields.push_back(
          {field, std::vector<std::string>(names.begin(), names.end())});
    }
  }
  // Three hosts with two fields between them give 2 < 3, so true.
  findings.field_shared = hosts_of_field.size() < hosts.size();
  for (const auto &[key, seed] : seeds) {
    if (seed.ranks.size() > 1) {
      findings.shared_seeds.push_back(
          {key.first, key.second, seed.ranks,
           std::vector<std::string>(seed.hosts.begin(), seed.hosts.end())});
    }
  }
  findings.repeats = repeats;
  // Equal identifiers outrank a shared seed, which alone means that two could be equal; with
  // neither, the verdict keeps its default, distinct.
  if (repeats.copies > 0) {
    findings.verdict = Verdict::equal_seen;
  } else if (!findings.shared_seeds.empty()) {
    findings.verdict = Verdict::can_be_equal;
  }
  return findings;
}

}  // namespace varn_uuid_tool
