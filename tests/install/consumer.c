/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* A program built against the installed package, as a user would, calling
 * an operation of each source file (the byte order's calls into varn_util).
 * Rank 0 also names the identifier and MPI libraries it has loaded, so that
 * a test can tell which build of the package and which MPI a job really ran
 * with. */
#define _GNU_SOURCE
#include <link.h>
#include <mpi.h>
#include <stdio.h>
#include <string.h>

#include "varn_uuid.h"

static int print_if_ours_or_mpi(struct dl_phdr_info *info, size_t size,
                                void *unused) {
  const char *base = strrchr(info->dlpi_name, '/');
  (void)size;
  (void)unused;
  base = base ? base + 1 : info->dlpi_name;
  if (strncmp(base, "libvarn_", 8) == 0 || strncmp(base, "libmpi", 6) == 0) {
    printf("loaded %s\n", info->dlpi_name);
  }
  return 0;
}

int main(int argc, char **argv) {
  VARN_Uuid a;
  VARN_Uuid b;
  VARN_Uuid converted;
  char text[VARN_UUID_TEXT_BYTES];
  int rank = 0;

  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  VARN_Uuid_init();
  VARN_Uuid_generate(a);
  VARN_Uuid_generate(b);
  VARN_Uuid_sprint(a, text);
  VARN_Uuid_copy(a, converted);
  VARN_Uuid_swap_bytes(converted);
  VARN_Uuid_swap_bytes(converted);
  /* Rank 0 alone prints: the launcher may interleave the lines of ranks. */
  if (rank == 0) {
    printf("%s\n", text);
    dl_iterate_phdr(print_if_ours_or_mpi, NULL);
  }
  VARN_Uuid_finalize();
  MPI_Finalize();
  return VARN_Uuid_is_equal(a, b) || VARN_Uuid_is_equal(a, VARN_UUID_NULL) ||
         VARN_Uuid_compare(a, converted) != 0;
}
