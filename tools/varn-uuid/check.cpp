// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// check: every rank makes its identifiers and reports what they are made of;
// rank 0 finds what can make two of them equal, counts the equal ones among
// all of them, and says what to do about it.
#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "command.h"
#include "output.h"
#include "text.h"

namespace varn_uuid_tool {

namespace {

// Where the time and the name lie in a record (varn_uuid.h).
constexpr std::size_t time_offset = sizeof(std::int32_t);
// The name is the record's last field: 32 bytes less a 20-byte name puts it at offset 12, right
// after the 4-byte integer and the 8-byte time.
constexpr std::size_t name_offset = VARN_UUID_BYTES - VARN_UUID_NAME_BYTES;

// What one rank's identifiers are made of.
struct RankReport {
  // Reports travel to rank 0 as raw bytes, so the members must stay plain values and arrays: a
  // pointer or a std::string would mean nothing in another process.
  int pid;
  double first_time;                          // its first identifier's time
  // The extra byte ends the string when a name fills its whole field.
  char name_field[VARN_UUID_NAME_BYTES + 1];  // as a string
  char host[MPI_MAX_PROCESSOR_NAME + 1];      // the whole name
};

// Takes the first identifier as it was made, so it must be called before the records are sorted.
// The report starts zeroed, which supplies the zero after a full name field.
RankReport report_of(const Record &first) {
  RankReport report{};
  report.pid = getpid();
  // Copied rather than read through a double pointer, since the time lies at offset 4 of a plain
  // byte array.
  std::memcpy(&report.first_time, first.bytes + time_offset,
              sizeof report.first_time);
  std::memcpy(report.name_field, first.bytes + name_offset,
              VARN_UUID_NAME_BYTES);
  int length = 0;
  MPI_Get_processor_name(report.host, &length);
  return report;
}

// What the merged order tells of equal identifiers: how many repeat one
// before them, and the first few values made more than once.
struct EqualIdentifiers {
  // A value seen at least twice: times counts its first occurrence too, and ranks holds each rank
  // that made it once.
  struct Value {
    Record record;
    unsigned long long times;
    std::set<int> ranks;
  };
  // Limits the values kept for display, not the two counts below.
  static constexpr std::size_t values_shown = 5;

  // Three equal records add 2 here and 1 to values.
  unsigned long long copies = 0;
  unsigned long long values = 0;
  std::vector<Value> shown;
};

// Runs on rank 0 while the other ranks are in send_records. The merged order puts equal records
// side by side, so comparing each with the one before finds them all. The records in own must
// already be sorted.
EqualIdentifiers count_equal(std::vector<Record> own,
                             unsigned long long per_rank, int size,
                             Progress &progress) {
  progress.start("comparing identifiers",
                 per_rank * static_cast<unsigned>(size));
  MergedRecords merged(std::move(own), per_rank, MPI_COMM_WORLD);
  EqualIdentifiers equal;
  Record previous{};
  Record current{};
  int previous_rank = 0;
  int rank = 0;
  unsigned long long done = 0;
  bool in_value = false;  // current repeats the one before it
  bool shown = false;     // ... and that value is one of those shown
  while (merged.next(current, rank)) {
    // Before the first record, previous is only zeros and not an identifier, so done guards the
    // comparison.
    const bool repeats =
        done > 0 && VARN_Uuid_is_equal(previous.bytes, current.bytes);
    if (repeats) {
      ++equal.copies;
      if (!in_value) {
        ++equal.values;
        // Decided once, at the first repeat of a value, and kept for the rest of its run, so later
        // repeats go to the right entry or to none.
        shown = equal.shown.size() < EqualIdentifiers::values_shown;
        if (shown) {
          // The entry opens with the earlier record, and the step below adds the current one. For
          // a value from ranks 0, 2 and 2, times goes 1, 2, then 3, and ranks ends as {0, 2}.
          equal.shown.push_back({previous, 1, {previous_rank}});
        }
      }
      if (shown) {
        ++equal.shown.back().times;
        equal.shown.back().ranks.insert(rank);
      }
    }
    in_value = repeats;
    previous = current;
    previous_rank = rank;
    progress.advance(++done);
  }
  progress.clear();
  return equal;
}

std::string plural(unsigned long long n, const char *word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The items, each after a comma, the first few only.
std::string listed(const std::vector<std::string> &items, std::size_t most) {
  // Six items with most at 4 give "a, b, c, d and 2 more"; no items give an empty text.
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    text += (i == 0 ? "" : ", ") + items[i];
  }
  if (items.size() > most) {
    text += " and " + std::to_string(items.size() - most) + " more";
  }
  return text;
}

constexpr int label_width = 19;
constexpr std::size_t line_width = 79;

// A row of the table: the label, then the text wrapped at spaces, each line
// after the first indented as far as the label is wide.
void row(const char *label, const std::string &text) {
  std::printf("%-*s", label_width, label);
  std::size_t at = 0;
  // 79 columns less the label's 19 leave 60 for text.
  const std::size_t room = line_width - label_width;
  while (text.size() - at > room) {
    // The search includes the position just past the room, as a space there still lets a full 60
    // characters fit on the line.
    std::size_t end = text.rfind(' ', at + room);
    if (end == std::string::npos || end <= at) {
      // No space lies within the room, so an overlong word stays whole and the line breaks after
      // it, or not at all if it is the last.
      end = text.find(' ', at + room);
      if (end == std::string::npos) {
        break;
      }
    }
    std::printf("%s\n%*s", text.substr(at, end - at).c_str(), label_width, "");
    // Skips the space that became the line break. As end is inside the text, at never passes its
    // size and the unsigned subtraction in the loop condition cannot wrap.
    at = end + 1;
  }
  std::printf("%s\n", text.substr(at).c_str());
  output_failed();  // keeps why a write failed, while errno tells it
}

// Rows of one label, the first few only.
void rows(const char *label, const std::vector<std::string> &items) {
  constexpr std::size_t most = 8;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    // Only the first row carries the label; the others stay aligned under it.
    row(i == 0 ? label : "", items[i]);
  }
  if (items.size() > most) {
    row("", "and " + std::to_string(items.size() - most) + " more");
  }
}

std::string quoted(const char *name_field) {
  return "\"" + escaped(name_field) + "\"";
}

// Prints the findings row by row and returns the status that fits the verdict. It needs at least
// one report, as the earliest and latest times start from the first.
Status print_table(const std::vector<RankReport> &reports,
                   unsigned long long per_rank, const EqualIdentifiers &equal) {
  std::set<std::string> hosts;
  // Keyed by the name as the records hold it, cut to its field, so an entry with several whole
  // host names is a field that cannot tell those hosts apart.
  std::map<std::string, std::set<std::string>> hosts_of_field;
  // Keyed by name field and process id together; an entry with two or more ranks marks ranks that
  // draw the same random numbers.
  std::map<std::pair<std::string, int>, std::set<int>> ranks_of_seed;
  unsigned long long at_zero = 0;
  double earliest = reports[0].first_time;
  double latest = earliest;
  for (std::size_t rank = 0; rank < reports.size(); ++rank) {
    const RankReport &report = reports[rank];
    hosts.insert(report.host);
    hosts_of_field[report.name_field].insert(report.host);
    ranks_of_seed[{report.name_field, report.pid}].insert(
        static_cast<int>(rank));
    // Adds 1 for a time of exactly zero; a tiny positive time does not count.
    at_zero += report.first_time == 0.0;
    earliest = std::min(earliest, report.first_time);
    latest = std::max(latest, report.first_time);
  }

  const unsigned long long ranks = reports.size();
  row("ranks", plural(ranks, "rank") + " on " + plural(hosts.size(), "host") +
                   ", " + plural(per_rank, "identifier") + " each");

  std::vector<std::string> fields;
  for (const auto &[field, names] : hosts_of_field) {
    if (names.size() > 1) {
      std::vector<std::string> shown;
      for (const std::string &name : names) {
        shown.push_back(escaped(name));
      }
      fields.push_back(std::to_string(names.size()) + " hosts as " +
                       quoted(field.c_str()) + ": " + listed(shown, 4));
    }
  }
  if (fields.empty()) {
    fields.emplace_back(hosts.size() == 1 ? "none: one host"
                                          : "none: the hosts' names differ "
                                            "within their first 20 bytes");
  }
  rows("same name field", fields);

  std::vector<std::string> seeds;
  for (const auto &[seed, seed_ranks] : ranks_of_seed) {
    if (seed_ranks.size() > 1) {
      seeds.push_back("process id " + std::to_string(seed.second) + " and " +
                      quoted(seed.first.c_str()) + ": ranks " +
                      ranges(seed_ranks));
    }
  }
  // Fewer fields than hosts means that some hosts share one: three hosts with two fields, for
  // example.
  const bool field_shared = hosts_of_field.size() < hosts.size();
  // Must be read before the "none" line is added below, which makes seeds non-empty in every case.
  const bool seed_shared = !seeds.empty();
  if (!seed_shared) {
    seeds.emplace_back(
        "none: no two ranks share a process id and a name "
        "field");
  }
  rows("same process id", seeds);

  char times[128];
  const char *where = ranks == 1 ? "on the one rank" : "on every rank";
  // The order matters: once the case where all ranks are at zero is gone, a single rank must have
  // a nonzero time, and at_zero > 0 means a mixture.
  if (at_zero == ranks) {
    std::snprintf(times, sizeof times,
                  "0.000000 s %s: the clock starts at zero", where);
  } else if (ranks == 1) {
    std::snprintf(times, sizeof times,
                  "%.6f s on the one rank: the clock does not start at zero",
                  latest);
  } else if (at_zero > 0) {
    std::snprintf(times, sizeof times,
                  "0.000000 s on %llu of %llu ranks: the clock starts at "
                  "zero; up to %.6f s on the others",
                  at_zero, ranks, latest);
  } else {
    std::snprintf(times, sizeof times,
                  "from %.6f to %.6f s: the clock does not start at zero",
                  earliest, latest);
  }
  row("first time", times);

  const unsigned long long all = per_rank * ranks;
  if (equal.copies == 0) {
    row("equal identifiers", "none of " + std::to_string(all));
  } else {
    row("equal identifiers", std::to_string(equal.copies) + " of " +
                                 std::to_string(all) + " repeat another, " +
                                 plural(equal.values, "value") +
                                 " made more than once");
    for (const EqualIdentifiers::Value &value : equal.shown) {
      char text[VARN_UUID_TEXT_BYTES];
      VARN_Uuid_sprint(value.record.bytes, text);
      row("", escaped(text) + " made " + std::to_string(value.times) +
                  " times, by ranks " + ranges(value.ranks));
    }
  }

  const char *reseed =
      "reseed the process-wide generator right after VARN_Uuid_init with the "
      "rank and a real-time clock (seed48), or give the hosts names that "
      "differ within their first 20 bytes";
  std::string verdict;
  Status status = succeeded;
  // What was seen outranks what is possible: equal identifiers decide the verdict even if no ranks
  // share a process id and name field. The caveats about shared fields and a clock at zero appear
  // only when neither was found, and leave the status at succeeded.
  if (equal.copies > 0) {
    verdict = std::string("equal identifiers were made: ") + reseed;
    status = equal_seen;
  } else if (seed_shared) {
    verdict = std::string(
                  "identifiers can be equal: ranks with the same process id "
                  "and name field draw the same random numbers, and only the "
                  "time tells them apart; ") +
              reseed;
    status = can_be_equal;
  } else {
    verdict = "no two of these identifiers can be equal";
    if (field_shared) {
      verdict +=
          "; hosts that share a name field are told apart by the process id "
          "alone, which containers and hosts started alike share";
    }
    if (at_zero > 0) {
      verdict +=
          "; but as the clock starts at zero, a later job that reuses a "
          "process id on a host makes that process's first identifier again: "
          "keep identifiers with the job that made them, or reseed after "
          "VARN_Uuid_init";
    }
  }
  row("verdict", verdict);
  return status;
}

}  // namespace

Status check_command(const Options &options) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  // Only rank 0 shows progress, either on request or when its standard error is a terminal.
  Progress progress(rank == 0 && (options.progress || isatty(STDERR_FILENO)));

  // Rank 0 holds a chunk of every other rank's and every rank's report too.
  const double extra_bytes =
      rank != 0 ? 0
                : static_cast<double>(size - 1) *
                          static_cast<double>(chunk_records(MPI_COMM_WORLD) *
                                              sizeof(Record)) +
                      static_cast<double>(size) * sizeof(RankReport);
  std::vector<Record> mine;
  // Returning here skips the gather, merge and broadcast below, which involve every rank, so all
  // ranks must get the same answer.
  if (!make_identifiers("check", options.count, extra_bytes, progress, mine)) {
    return failed;
  }
  // Taken before the sort, while the front is still the first identifier made.
  const RankReport report = report_of(mine.front());
  // Only the root's receive buffer matters to MPI_Gather, so the other ranks leave theirs empty.
  std::vector<RankReport> reports(rank == 0 ? static_cast<std::size_t>(size)
                                            : 0);
  MPI_Gather(&report, sizeof report, MPI_BYTE, reports.data(), sizeof report,
             MPI_BYTE, 0, MPI_COMM_WORLD);

  progress.start("sorting identifiers", 0);
  // Each rank sorts its own records, which lets rank 0 merge them without holding them all at
  // once.
  std::sort(mine.begin(), mine.end(), before);
  int status = succeeded;
  if (rank == 0) {
    // Both branches must run together: rank 0 consumes the records that the others send.
    const EqualIdentifiers equal =
        count_equal(std::move(mine), options.count, size, progress);
    status = print_table(reports, options.count, equal);
  } else {
    send_records(mine, MPI_COMM_WORLD);
  }
  // Only rank 0 has the table's result; the broadcast makes every rank return the same status.
  MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
  return static_cast<Status>(status);
}

}  // namespace varn_uuid_tool
