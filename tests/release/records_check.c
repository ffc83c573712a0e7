/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The MPI datatype of the README's records.c, included with its main put
 * aside: records sent by it from one rank to the next arrive byte for byte,
 * 32 bytes apart, where the receiver's buffer held other bytes. Each rank
 * says so, or names the first byte that differs. */
#define main records_main
#include "records.c"
#undef main

#include <string.h>

enum { records = 3 };

/* The records a rank sends: every byte of each its own, and the rank's. */
static void fill(VARN_Uuid *record, int rank) {
  int i, j;

  for (i = 0; i < records; ++i) {
    for (j = 0; j < VARN_UUID_BYTES; ++j) {
      record[i][j] = (unsigned char)(1 + rank * 101 + i * VARN_UUID_BYTES + j);
    }
  }
}

int main(int argc, char **argv) {
  VARN_Uuid sent[records], received[records], expected[records];
  MPI_Datatype record;
  int rank, size, i, type_size;

  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  fill(sent, rank);
  fill(expected, (rank + size - 1) % size);
  memset(received, 0xa5, sizeof received);
  record = record_type();
  MPI_Type_size(record, &type_size);
  MPI_Sendrecv(sent, records, record, (rank + 1) % size, 0, received, records,
               record, (rank + size - 1) % size, 0, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
  MPI_Type_free(&record);
  for (i = 0; i < records * VARN_UUID_BYTES; ++i) {
    if (received[i / VARN_UUID_BYTES][i % VARN_UUID_BYTES] !=
        expected[i / VARN_UUID_BYTES][i % VARN_UUID_BYTES]) {
      break;
    }
  }
  if (type_size != VARN_UUID_BYTES) {
    printf("rank %d: the datatype holds %d bytes, not %d\n", rank, type_size,
           VARN_UUID_BYTES);
  } else if (i < records * VARN_UUID_BYTES) {
    printf("rank %d: byte %d of record %d differs\n", rank, i % VARN_UUID_BYTES,
           i / VARN_UUID_BYTES);
  } else {
    printf("rank %d: received byte for byte\n", rank);
  }
  MPI_Finalize();
  return 0;
}
