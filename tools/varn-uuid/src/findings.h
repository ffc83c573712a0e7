/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// What check makes of what the ranks report: what their identifiers are made
// of and which of them are equal go in; what can make two equal, the verdict
// and its status come out. No MPI, so that every situation can be played
// without a job.
#ifndef VARN_UUID_TOOL_FINDINGS_H
#define VARN_UUID_TOOL_FINDINGS_H

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "repeat_counter.h"
#include "varn_uuid.h"

namespace varn_uuid_tool {

// Room for a host's name as MPI gives it: at least MPI_MAX_PROCESSOR_NAME of
// the MPI the program is built with (Open MPI's 256, MPICH's 128), which
// rank_report.cpp, where MPI is at hand, holds it to.
constexpr std::size_t host_name_bytes = 256;

// What one rank's identifiers are made of, as it sends it to rank 0: bytes
// alone, of the same size on every rank.
struct RankReport {
  int pid;
  double first_time;                          // its first identifier's time
  char name_field[VARN_UUID_NAME_BYTES + 1];  // as a string
  char host[host_name_bytes + 1];             // the whole name
};

// The verdict, whose number is check's exit status.
enum class Verdict {
  distinct = 0,      // no two identifiers can be equal
  can_be_equal = 1,  // two can be, but none were
  equal_seen = 2,    // equal identifiers were made
};

// Whether host name a comes before b in the order that people number
// hosts in: runs of digits by their value (node2 before node10), the rest
// byte by byte; names that differ in leading zeros alone, by their bytes.
bool natural_before(const std::string &a, const std::string &b);

// Host names whose first 20 bytes, the name field, are the same.
struct SharedField {
  std::string field;
  std::vector<std::string> hosts;  // in natural order
};

// Ranks that share a process id and a name field, and so the generator's
// seed and every byte of their identifiers but the time.
struct SharedSeed {
  int pid;
  std::string field;
  std::set<int> ranks;
  std::vector<std::string> hosts;  // their host names, in natural order

  // All under one host name: containers, or hosts that report one name.
  bool one_host() const { return hosts.size() == 1; }
};

struct Findings {
  unsigned long long ranks = 0;
  unsigned long long hosts = 0;  // host names
  unsigned long long per_rank = 0;
  std::vector<SharedField> shared_fields;  // in the fields' order
  bool field_shared = false;               // fewer name fields than hosts
  std::vector<SharedSeed> shared_seeds;    // in order of process id, field
  unsigned long long at_zero = 0;          // ranks whose first time is 0
  double earliest = 0.0;                   // first time
  double latest = 0.0;
  Repeats repeats;
  Verdict verdict = Verdict::distinct;
};

// The findings of a job of reports.size() ranks (at least one), reports in
// rank order, each of which made per_rank identifiers.
Findings analyse(const std::vector<RankReport> &reports,
                 unsigned long long per_rank, const Repeats &repeats);

}  // namespace varn_uuid_tool

#endif
