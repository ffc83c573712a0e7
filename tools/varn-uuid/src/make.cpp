// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// make: every rank makes its identifiers; rank 0 prints them in rank order,
// each rank's as they arrive.
#include <mpi.h>

#include <charconv>
#include <cstddef>

#include "command.h"
#include "output.h"
#include "text.h"

namespace varn_uuid_tool {

namespace {

// The longest line: a rank, a text form whose every byte is escaped, the
// bytes in hexadecimal, the blanks between and the newline.
constexpr std::size_t line_bytes =
    11 + 1 + escaped_bytes(VARN_UUID_TEXT_BYTES) + 1 + 2 * VARN_UUID_BYTES + 1;

// One line: the rank, the text form, its name field escaped, and, with --hex,
// the 32 bytes in hexadecimal, written at once; false where the output takes
// no more.
bool print(int rank, const Record &record, bool with_hex, Output &output) {
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(record.bytes, text);
  char line[line_bytes];
  char *end = std::to_chars(line, line + 11, rank).ptr;
  *end++ = ' ';
  end = write_escaped(end, text);
  if (with_hex) {
    *end++ = ' ';
    end = write_hex(end, record.bytes, sizeof record.bytes);
  }
  *end++ = '\n';
  return output.write(line, static_cast<std::size_t>(end - line));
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
