// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Build and run, from the tree (Open MPI; bench-cluster-mpich for MPICH):
//   cmake --preset bench-cluster && cmake --build --preset bench-cluster
//   --target varn_uuid_make_floor && mpiexec -n 8
//   build/bench-cluster/tools/varn-uuid/bench/varn_uuid_make_floor 1000000
//   >lines
//
// The least work of `varn-uuid make -n K --hex`: each rank makes K
// identifiers with the library and sends them to rank 0 in one message;
// rank 0 prints every rank's, in rank order, the command's lines
//   RANK TEXT HEX
// (the text form with its bytes outside printable ASCII, '\' and '"' as
// \xHH, then the 32 bytes in hexadecimal), with one printf a line, to
// standard output buffered as the MPI leaves it.
#include <mpi.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "varn_uuid.h"

namespace {

struct Record {
  unsigned char bytes[VARN_UUID_BYTES];
};

constexpr char digits[] = "0123456789abcdef";

void print(int rank, const Record &record) {
  char text[VARN_UUID_TEXT_BYTES];
  VARN_Uuid_sprint(record.bytes, text);
  char shown[4 * VARN_UUID_TEXT_BYTES];
  char *at = shown;
  for (const char *c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte > ' ' && byte < 0x7f && byte != '\\' && byte != '"') {
      *at++ = *c;
    } else {
      *at++ = '\\';
      *at++ = 'x';
      *at++ = digits[byte >> 4U];
      *at++ = digits[byte & 0xfU];
    }
  }
  *at = '\0';
  char hex[2 * VARN_UUID_BYTES + 1];
  for (std::size_t i = 0; i < VARN_UUID_BYTES; ++i) {
    hex[2 * i] = digits[record.bytes[i] >> 4U];
    hex[2 * i + 1] = digits[record.bytes[i] & 0xfU];
  }
  hex[std::size_t{2} * VARN_UUID_BYTES] = '\0';
  std::printf("%d %s %s\n", rank, shown, hex);
}

}  // namespace

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (count <= 0 || count > 0x7fffffffL / VARN_UUID_BYTES) {
    if (rank == 0) {
      std::fprintf(stderr, "usage: mpiexec -n RANKS %s K (0 < K < 2^26)\n",
                   argv[0]);
    }
    MPI_Finalize();
    return 2;
  }
  const auto k = static_cast<std::size_t>(count);
  const int bytes = static_cast<int>(count) * VARN_UUID_BYTES;
  std::vector<Record> mine(k);
  VARN_Uuid_init();
  for (Record &record : mine) {
    VARN_Uuid_generate(record.bytes);
  }
  VARN_Uuid_finalize();
  if (rank != 0) {
    MPI_Send(mine.data(), bytes, MPI_BYTE, 0, 0, MPI_COMM_WORLD);
  } else {
    for (const Record &record : mine) {
      print(0, record);
    }
    for (int from = 1; from < size; ++from) {
      MPI_Recv(mine.data(), bytes, MPI_BYTE, from, 0, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
      for (const Record &record : mine) {
        print(from, record);
      }
    }
  }
  MPI_Finalize();
  return 0;
}
