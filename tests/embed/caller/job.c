/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* A caller of the enclosing library, libvarn: its own function, and every
 * operation of the module, through that library alone; and identifiers of
 * every rank gathered and compared. */
#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "varn_util.h"
#include "varn_uuid.h"

/* As libvarn's header would declare it. */
void Varn_new_id(VARN_Uuid id);

static int failures = 0;

static void expect(int holds, const char *what) {
  if (!holds) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

int main(int argc, char **argv) {
  VARN_Uuid id, copy, swapped;
  char text[VARN_UUID_TEXT_BYTES];
  unsigned char pair[2] = {1, 2};
  int rank = 0, size = 0, i, j;
  unsigned char *all;

  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  VARN_Uuid_init();
  Varn_new_id(id);
  VARN_Uuid_copy(id, copy);
  expect(VARN_Uuid_is_equal(id, copy) == 1, "a copy is equal");
  expect(VARN_Uuid_compare(id, copy) == 0, "a copy orders equal");
  expect(VARN_Uuid_is_equal(id, VARN_UUID_NULL) == 0,
         "an identifier is not null");
  VARN_Uuid_copy(id, swapped);
  VARN_Uuid_swap_bytes(swapped);
  VARN_Uuid_swap_bytes(swapped);
  expect(VARN_Uuid_is_equal(id, swapped) == 1,
         "two swaps give the record back");
  VARN_Uuid_sprint(id, text);
  expect(strchr(text, '-') != NULL, "the text has its hyphens");
  VARN_Util_swap_bytes(pair, 2, 1);
  expect(pair[0] == 2 && pair[1] == 1, "the utility swaps");

  all = malloc((size_t)size * VARN_UUID_BYTES);
  MPI_Gather(id, VARN_UUID_BYTES, MPI_UNSIGNED_CHAR, all, VARN_UUID_BYTES,
             MPI_UNSIGNED_CHAR, 0, MPI_COMM_WORLD);
  if (rank == 0) {
    for (i = 0; i < size; ++i) {
      for (j = i + 1; j < size; ++j) {
        expect(VARN_Uuid_compare(all + i * VARN_UUID_BYTES,
                                 all + j * VARN_UUID_BYTES) != 0,
               "the ranks' identifiers are distinct");
      }
    }
    printf("rank 0 of %d: %s\n", size, text);
  }
  free(all);
  VARN_Uuid_finalize();
  MPI_Finalize();
  return failures == 0 ? 0 : 1;
}
