// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// What a user of the identifiers sees of an MPI implementation: the bound on
// processor names, where PMPI_Wtime starts counting (beside the real-time
// clock's seconds into the current UTC hour) and how finely it steps.
// One line of JSON.
#include <mpi.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  const double at_init = PMPI_Wtime();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const double into_the_hour = static_cast<double>(now.tv_sec % 3600) +
                               1e-9 * static_cast<double>(now.tv_nsec);
  usleep(100000);
  const double after_100_ms = PMPI_Wtime();

  double smallest_step = 1.0;
  double last = PMPI_Wtime();
  for (int i = 0; i < 1000000; ++i) {
    const double now = PMPI_Wtime();
    if (now > last && now - last < smallest_step) {
      smallest_step = now - last;
    }
    last = now;
  }

  char version[MPI_MAX_LIBRARY_VERSION_STRING];
  int length = 0;
  MPI_Get_library_version(version, &length);
  version[std::strcspn(version, "\n,")] = '\0';  // its first line
  for (char *c = version; *c != '\0'; ++c) {
    *c = *c == '\t' || *c == '"' ? ' ' : *c;
  }
  std::printf(
      "{\"library\": \"%s\", \"max_processor_name\": %d, \"wtime_at_init\": "
      "%.9f, \"utc_seconds_into_the_hour\": %.9f, \"wtime_100_ms_later\": "
      "%.9f, \"wtick\": %.3g, \"smallest_step\": %.3g}\n",
      version, MPI_MAX_PROCESSOR_NAME, at_init, into_the_hour, after_100_ms,
      PMPI_Wtick(), smallest_step);
  MPI_Finalize();
  return 0;
}
