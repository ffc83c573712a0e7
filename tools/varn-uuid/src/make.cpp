// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// make: every rank makes its identifiers; rank 0 prints them in rank order,
// each rank's as they arrive.
#include <mpi.h>

#include <cstdio>

#include "command.h"
#include "output.h"
#include "text.h"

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
  // Rank 0 receives from every other rank, and each of them sends to it.
  const int peers = size == 1 ? 0 : rank == 0 ? size - 1 : 1;
  if (!make_identifiers(
          "make", options.count, extra_bytes, peers, job,
          [&] {
            if (rank == 0) {
              spare.allocate(MPI_COMM_WORLD);
            }
          },
          none, mine)) {
    return failed;
  }
  if (rank != 0) {
    send_records(mine, MPI_COMM_WORLD);
  } else {
    // Once a line cannot be written, the others are not printed, but every
    // rank's are still received, as each rank sends all of its own.
    bool printing = true;
    for (const Record &record : mine) {
      printing = printing && print(0, record, options.hex, job.output);
    }
    for (int from = 1; from < size; ++from) {
      for (Stream stream(from, options.count, MPI_COMM_WORLD, spare);
           !stream.empty(); stream.advance()) {
        printing =
            printing && print(from, stream.head(), options.hex, job.output);
      }
    }
  }
  return succeeded;
}

}  // namespace varn_uuid_tool
