/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// What check makes of what the ranks report: what their identifiers are made
// of and which of them are equal go in; what can make two equal, the verdict
// and its status come out, and then the rows of the table that say so. No
// MPI call and no printing, so that every situation can be played.
#ifndef VARN_UUID_TOOL_ANALYSIS_H
#define VARN_UUID_TOOL_ANALYSIS_H

#include <mpi.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "records.h"
#include "varn_uuid.h"

namespace varn_uuid_tool {

// What one rank's identifiers are made of, as it sends it to rank 0: bytes
// alone, of the same size on every rank.
struct RankReport {
  int pid;
  double first_time;                          // its first identifier's time
  char name_field[VARN_UUID_NAME_BYTES + 1];  // as a string
  char host[MPI_MAX_PROCESSOR_NAME + 1];      // the whole name
};

// Equal identifiers among all: how many repeat one before them in the
// merged order, how many values were made more than once, and the first few
// of those values with the ranks that made them.
struct Repeats {
  struct Value {
    Record record;
    unsigned long long times;
    std::set<int> ranks;
  };
  static constexpr std::size_t values_shown = 5;

  unsigned long long copies = 0;
  unsigned long long values = 0;
  std::vector<Value> shown;
};

// Counts the repeats of records given in order (MergedRecords'), each with
// the rank that made it.
class RepeatCounter {
 public:
  void add(const Record &record, int rank);
  unsigned long long records() const { return records_; }
  const Repeats &repeats() const { return repeats_; }

 private:
  Repeats repeats_;
  unsigned long long records_ = 0;
  Record previous_{};
  int previous_rank_ = 0;
  bool in_value_ = false;  // the previous record repeats the one before it
  bool shown_ = false;     // ... and that value is one of those shown
};

// The verdict, whose number is check's exit status.
enum class Verdict {
  distinct = 0,      // no two identifiers can be equal
  can_be_equal = 1,  // two can be, but none were
  equal_seen = 2,    // equal identifiers were made
};

// Host names whose first 20 bytes, the name field, are the same.
struct SharedField {
  std::string field;
  std::vector<std::string> hosts;  // in order
};

// Ranks that share a process id and a name field, and so the generator's
// seed and every byte of their identifiers but the time.
struct SharedSeed {
  int pid;
  std::string field;
  std::set<int> ranks;
  bool one_host;  // all under one host name: containers, or hosts named alike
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

// A row of the table: its label, empty where it goes on with the row before.
struct Row {
  std::string label;
  std::string text;

  bool operator==(const Row &other) const {
    return label == other.label && text == other.text;
  }
};

// The findings in words, host names and name fields escaped, long lists cut
// short with "and N more".
std::vector<Row> table_rows(const Findings &findings);

// The findings as one JSON object on one line, for scripts: every finding,
// the verdict, its status and the table's verdict row. Strings hold each
// byte outside printable ASCII as \u00XX, so that any host name gives
// valid JSON.
std::string findings_json(const Findings &findings);

}  // namespace varn_uuid_tool

#endif
