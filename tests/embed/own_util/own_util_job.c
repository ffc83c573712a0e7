/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The module on the parent's utility, in a job: a record's byte order. */
#include <mpi.h>
#include <stdio.h>

#include "varn_uuid.h"

int main(int argc, char **argv) {
  VARN_Uuid id, record;
  int swapped;

  MPI_Init(&argc, &argv);
  VARN_Uuid_init();
  VARN_Uuid_generate(id);
  VARN_Uuid_copy(VARN_UUID_NULL, record);
  record[0] = 1; /* the random number's first byte */
  VARN_Uuid_swap_bytes(record);
  swapped = record[0] == 0 && record[3] == 1;
  printf("the record's random number %s swapped\n", swapped ? "is" : "is not");
  MPI_Finalize();
  return swapped ? 0 : 1;
}
