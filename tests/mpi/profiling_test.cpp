// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// A profiling layer intercepts the MPI_ names; the module's own calls must
// pass it by, and still give a right record.
#include <gtest/gtest.h>
#include <mpi.h>

#include <string>

#include "record_fields.h"
#include "varn_uuid.h"

namespace {
int wtime_calls = 0;
int processor_name_calls = 0;
}  // namespace

extern "C" {

double MPI_Wtime(void) {
  ++wtime_calls;
  return PMPI_Wtime();
}

int MPI_Get_processor_name(char *name, int *resultlen) {
  ++processor_name_calls;
  return PMPI_Get_processor_name(name, resultlen);
}
}

namespace {

TEST(ProfilingLayer, SeesNoCallOfTheModule) {
  char name[MPI_MAX_PROCESSOR_NAME] = {};
  int length = 0;
  PMPI_Get_processor_name(name, &length);

  VARN_Uuid_init();
  const double before = PMPI_Wtime();
  VARN_Uuid uuid;
  VARN_Uuid_generate(uuid);
  const double after = PMPI_Wtime();

  EXPECT_EQ(wtime_calls, 0);
  EXPECT_EQ(processor_name_calls, 0);
  EXPECT_LE(before, record::time_of(uuid));
  EXPECT_LE(record::time_of(uuid), after);
  EXPECT_EQ(record::name_of(uuid),
            record::name_field(std::string(name, length)));
}

}  // namespace
