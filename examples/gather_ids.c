/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* Every rank makes a few identifiers; rank 0 gathers them, prints each as
 * text and as its 32 bytes in hex, and checks that all are distinct. */
#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>

#include "varn_uuid.h"

enum { PER_RANK = 3 };

static int by_bytes(const void *a, const void *b) {
  return VARN_Uuid_compare(a, b);
}

static void print_record(int rank, const VARN_Uuid uuid) {
  char text[VARN_UUID_TEXT_BYTES];
  int i;
  VARN_Uuid_sprint(uuid, text);
  printf("rank %d  %-50s ", rank, text);
  for (i = 0; i < VARN_UUID_BYTES; ++i) {
    printf("%02x", uuid[i]);
  }
  printf("\n");
}

/* 0 when the n records are distinct; sorts them. */
static int count_duplicates(VARN_Uuid *uuids, int n) {
  int duplicates = 0;
  int i;
  qsort(uuids, (size_t)n, sizeof(VARN_Uuid), by_bytes);
  for (i = 1; i < n; ++i) {
    duplicates += VARN_Uuid_is_equal(uuids[i - 1], uuids[i]);
  }
  return duplicates;
}

int main(int argc, char **argv) {
  VARN_Uuid mine[PER_RANK];
  VARN_Uuid *all = NULL;
  int rank;
  int size;
  int duplicates = 0;
  int i;

  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);

  VARN_Uuid_init();
  for (i = 0; i < PER_RANK; ++i) {
    VARN_Uuid_generate(mine[i]);
  }
  VARN_Uuid_finalize();

  if (rank == 0) {
    all = malloc((size_t)size * sizeof mine);
    if (all == NULL) {
      MPI_Abort(MPI_COMM_WORLD, 1);
    }
  }
  MPI_Gather(mine, (int)sizeof mine, MPI_BYTE, all, (int)sizeof mine, MPI_BYTE,
             0, MPI_COMM_WORLD);

  if (rank == 0) {
    for (i = 0; i < size * PER_RANK; ++i) {
      print_record(i / PER_RANK, all[i]);
    }
    duplicates = count_duplicates(all, size * PER_RANK);
    printf("%d identifiers from %d ranks, %d duplicates\n", size * PER_RANK,
           size, duplicates);
    free(all);
  }
  MPI_Bcast(&duplicates, 1, MPI_INT, 0, MPI_COMM_WORLD);
  MPI_Finalize();
  return duplicates == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
