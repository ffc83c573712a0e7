// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// check: every rank makes its identifiers and reports what they are made of;
// rank 0 finds what can make two of them equal, counts the equal ones among
// all of them, and says what to do about it.
#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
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

Repeats repeats_of_all(std::vector<Record> own, unsigned long long per_rank,
                       int size, SpareChunks &spare, Progress &progress,
                       const Wait &wait) {
  progress.start("comparing identifiers",
                 per_rank * static_cast<unsigned>(size));
  const RepeatCounter counter = count_repeats(
      std::move(own), per_rank, MPI_COMM_WORLD, spare,
      [&progress](const Record &, unsigned long long counted) {
        progress.advance(counted);
      },
      wait);
  progress.clear();
  return counter.repeats();
}

constexpr int label_width = 19;
constexpr std::size_t line_width = 79;

// A row of the table: the label, then the text wrapped at spaces, each line
// after the first indented as far as the label is wide.
void print_row(const Row &row, Output &output) {
  std::printf("%-*s", label_width, row.label.c_str());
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
    std::printf("%s\n%*s", text.substr(at, end - at).c_str(), label_width, "");
    at = end + 1;
  }
  std::printf("%s\n", text.substr(at).c_str());
  output.failed();  // keeps why a write failed, while errno tells it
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

  // Rank 0 holds a chunk of every other rank's and every rank's report too.
  const double extra_bytes =
      rank != 0 ? 0
                : static_cast<double>(size - 1) *
                          static_cast<double>(chunk_records(MPI_COMM_WORLD) *
                                              sizeof(Record)) +
                      static_cast<double>(size) * sizeof(RankReport);
  std::vector<Record> mine;
  SpareChunks spare;
  if (!make_identifiers("check", options.count, extra_bytes, job, spare,
                        progress, mine)) {
    return failed;
  }
  const Wait wait = [&job](MPI_Request *requests, int count, const char *step) {
    wait_for(job, requests, count, step);
  };
  const std::vector<RankReport> reports =
      gather_reports(mine.front(), MPI_COMM_WORLD, wait);

  progress.start("sorting identifiers", 0);
  std::sort(mine.begin(), mine.end(), before);
  if (rank != 0) {
    send_records(mine, MPI_COMM_WORLD, wait);
    return succeeded;  // the job's status is rank 0's (main.cpp)
  }
  const Repeats repeats = repeats_of_all(std::move(mine), options.count, size,
                                         spare, progress, wait);
  const Findings findings = analyse(reports, options.count, repeats);
  if (options.json) {
    std::printf("%s\n", findings_json(findings).c_str());
    job.output.failed();
  } else {
    for (const Row &row : table_rows(findings)) {
      print_row(row, job.output);
    }
  }
  return static_cast<Status>(findings.verdict);
}

}  // namespace varn_uuid_tool
