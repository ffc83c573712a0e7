/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* Clocks stood in for, preloaded into a job's ranks (LD_PRELOAD), so that
 * its identifiers are what a test says they are:
 *   VARN_UUID_TEST_WTIME=SECONDS   PMPI_Wtime, which the library reads for
 *                                  the time field, gives SECONDS; "rank"
 *                                  gives the rank the launcher told, plus a
 *                                  half (rank 1: 1.5)
 *   VARN_UUID_TEST_REALTIME=SECONDS
 *                                  clock_gettime(CLOCK_REALTIME), which a
 *                                  caller reseeds from, gives SECONDS
 * Any other clock, or one whose variable is not set, is the system's.
 * (RTLD_NEXT is GNU's: the build defines _GNU_SOURCE.) */
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double rank_told(void) {
  static const char *const names[] = {"OMPI_COMM_WORLD_RANK", "PMI_RANK"};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    const char *value = getenv(names[i]);
    if (value != NULL) {
      return strtod(value, NULL);
    }
  }
  return 0;
}

double PMPI_Wtime(void) {
  const char *value = getenv("VARN_UUID_TEST_WTIME");
  if (value == NULL) {
    double (*const system_clock)(void) =
        (double (*)(void))dlsym(RTLD_NEXT, "PMPI_Wtime");
    return system_clock();
  }
  return strcmp(value, "rank") == 0 ? rank_told() + 0.5 : strtod(value, NULL);
}

int clock_gettime(clockid_t clock, struct timespec *time) {
  const char *value = getenv("VARN_UUID_TEST_REALTIME");
  if (clock != CLOCK_REALTIME || value == NULL) {
    int (*const system_clock)(clockid_t, struct timespec *) = (int (*)(
        clockid_t, struct timespec *))dlsym(RTLD_NEXT, "clock_gettime");
    return system_clock(clock, time);
  }
  time->tv_sec = (time_t)strtoll(value, NULL, 10);
  time->tv_nsec = 0;
  return 0;
}
