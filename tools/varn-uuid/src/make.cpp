// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// make: every rank makes its identifiers; rank 0 prints them in rank order,
// each rank's as they arrive, a chunk at a time.
#include <mpi.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

#include "command.h"
#include "output.h"
#include "text.h"

namespace varn_uuid_tool {

namespace {

// The longest line: a rank, a text form whose every byte is escaped, the
// bytes in hexadecimal, the blanks between and the newline.
constexpr std::size_t line_bytes = 11 + 1 +
                                   escaped_bytes(VARN_UUID_TEXT_BYTES) + 1 +
                                   std::size_t{2} * VARN_UUID_BYTES + 1;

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
  // Rank 0 receives the others' a chunk at a time, one rank after another,
  // into one buffer, which it allocates with its own.
  constexpr std::size_t chunk = std::size_t{1} << 14;
  const bool receives = rank == 0 && size > 1;
  const double extra_bytes = receives ? chunk * sizeof(Record) : 0;
  std::vector<Record> mine;
  std::vector<Record> received;
  // Rank 0 receives from every other rank, and each of them sends to it.
  const int peers = size == 1 ? 0 : rank == 0 ? size - 1 : 1;
  if (!make_identifiers(
          "make", options.count, extra_bytes, peers, job,
          [&] {
            if (receives) {
              received.reserve(chunk);
            }
          },
          none, mine)) {
    return failed;
  }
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
  // rank's are still received, as each rank sends all of its own. Within
  // the buffer's room, which allocates nothing.
  bool printing = true;
  for (const Record &record : mine) {
    printing = printing && print(0, record, options.hex, job.output);
  }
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
