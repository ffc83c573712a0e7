// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// MPI's C interface alone: the C++ bindings of either implementation would
// bring their classes into this object, and a C++ runtime with them. Each
// implementation reads its own macro only, so clang would call the other's
// unused.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-macros"
#endif
#ifndef OMPI_SKIP_MPICXX
#define OMPI_SKIP_MPICXX 1
#endif
#ifndef MPICH_SKIP_MPICXX
#define MPICH_SKIP_MPICXX 1
#endif
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <mpi.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "uuid_layout.h"

namespace {

// The zero fill after a name shorter than the name field.
const unsigned char VARN_UUID_NULL_NAME[VARN_UUID_NAME_BYTES] = {};

// The name's length as the copy may use it: 0 unless the call succeeded and
// set a length, and never past the buffer.
int usable_length(int result, int length) {
  if (result != MPI_SUCCESS || length < 0) {
    return 0;
  }
  return length < MPI_MAX_PROCESSOR_NAME ? length : MPI_MAX_PROCESSOR_NAME;
}

}  // namespace

extern "C" void VARN_Uuid_generate(VARN_Uuid uuid) {
  char name[MPI_MAX_PROCESSOR_NAME];
  std::memset(name, 0, sizeof name);
  const auto random = static_cast<std::int32_t>(lrand48());
  const double time = PMPI_Wtime();
  int length = 0;
  const int result = PMPI_Get_processor_name(name, &length);
  length = usable_length(result, length);

  std::memcpy(uuid + VARN_UUID_RANDOM_OFFSET, &random, sizeof random);
  std::memcpy(uuid + VARN_UUID_TIME_OFFSET, &time, sizeof time);
  if (length < VARN_UUID_NAME_BYTES) {
    const auto copied = static_cast<std::size_t>(length);
    std::memcpy(uuid + VARN_UUID_NAME_OFFSET, name, copied);
    std::memcpy(uuid + VARN_UUID_NAME_OFFSET + copied, VARN_UUID_NULL_NAME,
                VARN_UUID_NAME_BYTES - copied);
  } else {
    std::memcpy(uuid + VARN_UUID_NAME_OFFSET, name, VARN_UUID_NAME_BYTES);
  }
}
