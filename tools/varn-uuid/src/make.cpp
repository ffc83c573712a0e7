// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// make: every rank makes its identifiers; rank 0 prints them in rank order,
// each rank's as they arrive, a chunk at a time.
#include <mpi.h>

#include <algorithm>
#include <cstdio>

#include "command.h"
#include "output.h"
#include "text.h"
#include "wait.h"

namespace varn_uuid_tool {

namespace {

// One line: the rank, the text form, its name field escaped, and, with --hex,
// the 32 bytes in hexadecimal; false where standard output takes no more.
bool print(int rank, const Record &record, bool with_hex, Output &output) {
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(record.bytes, text);
  std::printf("%d %s", rank, escaped(text).c_str());
  if (with_hex) {
    std::printf(" %s", hex(record.bytes, sizeof record.bytes).c_str());
  }
  std::putchar('\n');
  return !output.failed();
}

}  // namespace

Status make_command(const Options &options, Job &job) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  Progress none(false);
  // Rank 0 holds a chunk of each other rank's as it prints them.
  const double extra_bytes =
      rank != 0 ? 0
                : static_cast<double>(size - 1) *
                      static_cast<double>(chunk_records(MPI_COMM_WORLD) *
                                          sizeof(Record));
  std::vector<Record> mine;
  SpareChunks spare;
  if (!make_identifiers("make", options.count, extra_bytes, job, spare, none,
                        mine)) {
    return failed;
  }
  const std::size_t chunk = chunk_records(MPI_COMM_WORLD);
  MPI_Request request = MPI_REQUEST_NULL;
  if (rank != 0) {
    for (std::size_t at = 0; at < mine.size(); at += chunk) {
      const std::size_t records = std::min(chunk, mine.size() - at);
      MPI_Isend(mine[at].bytes, static_cast<int>(records * sizeof(Record)),
                MPI_BYTE, 0, 0, MPI_COMM_WORLD, &request);
      wait_for(job, &request, 1, "sending identifiers to rank 0");
    }
    return succeeded;
  }
  // Once a line cannot be written, the others are not printed, but every
  // rank's are still received, as each rank sends all of its own. They are
  // received into a spare chunk, which allocates nothing.
  bool printing = true;
  for (const Record &record : mine) {
    printing = printing && print(0, record, options.hex, job.output);
  }
  std::vector<Record> received = spare.take();
  for (int from = 1; from < size; ++from) {
    for (std::size_t left = options.count; left > 0; left -= received.size()) {
      received.resize(std::min(chunk, left));
      MPI_Irecv(received.data(),
                static_cast<int>(received.size() * sizeof(Record)), MPI_BYTE,
                from, 0, MPI_COMM_WORLD, &request);
      wait_for(job, &request, 1, "receiving identifiers");
      for (const Record &record : received) {
        printing = printing && print(from, record, options.hex, job.output);
      }
    }
  }
  return succeeded;
}

}  // namespace varn_uuid_tool
