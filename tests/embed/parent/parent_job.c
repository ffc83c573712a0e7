/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The parent's program: its own library and the module, in a job. */
#include <mpi.h>
#include <stdio.h>

#include "varn_uuid.h"

int parent_answer(void);

int main(int argc, char **argv) {
  VARN_Uuid id;
  char text[VARN_UUID_TEXT_BYTES];

  MPI_Init(&argc, &argv);
  VARN_Uuid_init();
  VARN_Uuid_generate(id);
  VARN_Uuid_sprint(id, text);
  printf("%d %s\n", parent_answer(), text);
  MPI_Finalize();
  return VARN_Uuid_is_equal(id, VARN_UUID_NULL);
}
