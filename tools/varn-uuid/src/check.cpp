// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// check: every rank makes its identifiers and reports what they are made of;
// the ranks count the equal ones among all of them together, and rank 0
// finds what can make two of them equal and says what to do about it.
#include <mpi.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "findings.h"
#include "findings_json.h"
#include "output.h"
#include "rank_report.h"
#include "repeats.h"
#include "table.h"
#include "wait.h"

namespace varn_uuid_tool {

namespace {

// The repeats of the job, on rank 0, which shows how far the job has come.
Repeats repeats_of_all(std::vector<Record> &own, std::vector<Record> &room,
                       const Wait &wait, Progress &progress) {
  progress.start("sorting identifiers", 0);
  Repeats repeats = count_repeats(
      own, room, round_records, MPI_COMM_WORLD, wait,
      [&progress](unsigned long long counted, unsigned long long records) {
        if (counted == 0) {
          progress.start("comparing identifiers", records);
        }
        progress.advance(counted);
      });
  progress.clear();
  return repeats;
}

constexpr int label_width = 19;
constexpr std::size_t line_width = 79;

// A row of the table: the label, then the text wrapped at spaces, each line
// after the first indented as far as the label is wide.
void print_row(const Row &row, Output &output) {
  output.print("%-*s", label_width, row.label.c_str());
  const std::string &text = row.text;
  std::size_t at = 0;
  const std::size_t room = line_width - label_width;
  while (text.size() - at > room) {
    std::size_t end = text.rfind(' ', at + room);
    if (end == std::string::npos || end <= at) {
      end = text.find(' ', at + room);
      if (end == std::string::npos) {
        break;
      }
    }
    output.print("%s\n%*s", text.substr(at, end - at).c_str(), label_width, "");
    at = end + 1;
  }
  output.print("%s\n", text.substr(at).c_str());
}

// The verdict's number is the status of the command.
static_assert(static_cast<int>(Verdict::distinct) == succeeded &&
              static_cast<int>(Verdict::can_be_equal) == can_be_equal &&
              static_cast<int>(Verdict::equal_seen) == equal_seen);

}  // namespace

Status check_command(const Options &options, Job &job) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  Progress progress(rank == 0 && (options.progress || isatty(STDERR_FILENO)));

  // Each rank holds, beside its own, the records it receives in a round
  // from every rank, where those of each round and rank start among its
  // own, and the counts of a round's messages; rank 0 every rank's report
  // too.
  const Rounds rounds = rounds_of(options.count, size, round_records);
  const double extra_bytes =
      static_cast<double>(rounds.room) * sizeof(Record) +
      static_cast<double>(size) *
          (static_cast<double>(rounds.count) * 2 * sizeof(std::size_t) +
           4 * sizeof(int)) +
      (rank != 0 ? 0 : static_cast<double>(size) * sizeof(RankReport));
  std::vector<Record> mine;
  std::vector<Record> room;
  if (!make_identifiers(
          "check", options.count, extra_bytes, size - 1, job,
          [&] { room.reserve(rounds.room); }, progress, mine)) {
    return failed;
  }
  const Wait wait = [&job](MPI_Request *requests, int count, const char *step) {
    wait_for(job, requests, count, step);
  };
  const std::vector<RankReport> reports =
      gather_reports(mine.front(), MPI_COMM_WORLD, wait);
  const Repeats repeats = repeats_of_all(mine, room, wait, progress);
  if (rank != 0) {
    return succeeded;  // the job's status is rank 0's (main.cpp)
  }
  const Findings findings = analyse(reports, options.count, repeats);
  if (options.json) {
    job.output.print("%s\n", findings_json(findings).c_str());
  } else {
    for (const Row &row : table_rows(findings)) {
      print_row(row, job.output);
    }
  }
  return static_cast<Status>(findings.verdict);
}

}  // namespace varn_uuid_tool
