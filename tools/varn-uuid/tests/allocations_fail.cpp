// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Preloaded into the program (LD_PRELOAD): on the rank that
// VARN_UUID_FAILING_RANK names, every allocation of operator new after
// MPI_Init fails, as where a host's memory runs out right then, whatever the
// program allocates first.
#include <mpi.h>

#include <cstdlib>
#include <new>

namespace {

bool failing = false;

}  // namespace

extern "C" int MPI_Init(int *argc, char ***argv) {
  const int status = PMPI_Init(argc, argv);
  int rank = 0;
  PMPI_Comm_rank(MPI_COMM_WORLD, &rank);
  const char *failing_rank = std::getenv("VARN_UUID_FAILING_RANK");
  failing = failing_rank != nullptr && std::atoi(failing_rank) == rank;
  return status;
}

void *operator new(std::size_t size) {
  void *allocated = failing ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (allocated == nullptr) {
    throw std::bad_alloc();
  }
  return allocated;
}
