// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "findings.h"

#include <algorithm>
#include <map>
#include <utility>

namespace varn_uuid_tool {

Findings analyse(const std::vector<RankReport> &reports,
                 unsigned long long per_rank, const Repeats &repeats) {
  std::set<std::string> hosts;
  std::map<std::string, std::set<std::string>> hosts_of_field;
  struct Seed {
    std::set<int> ranks;
    std::set<std::string> hosts;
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
  findings.field_shared = hosts_of_field.size() < hosts.size();
  for (const auto &[key, seed] : seeds) {
    if (seed.ranks.size() > 1) {
      findings.shared_seeds.push_back(
          {key.first, key.second, seed.ranks, seed.hosts.size() == 1});
    }
  }
  findings.repeats = repeats;
  if (repeats.copies > 0) {
    findings.verdict = Verdict::equal_seen;
  } else if (!findings.shared_seeds.empty()) {
    findings.verdict = Verdict::can_be_equal;
  }
  return findings;
}

}  // namespace varn_uuid_tool
