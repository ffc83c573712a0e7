// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "rank_report.h"

#include <unistd.h>

#include <cstring>

namespace varn_uuid_tool {

// Packs a rank's process id, host name and the time and name field of its first identifier into
// one RankReport, and gathers these on rank 0 as raw bytes. The gather is started without
// blocking, so that the caller's Wait decides how its end is awaited.
static_assert(host_name_bytes >= MPI_MAX_PROCESSOR_NAME,
              "a host's name as MPI gives it would not fit in a RankReport");

namespace {

RankReport report_of(const Record &first) {
  RankReport report{};
  report.pid = getpid();
  // Copied byte by byte, as a place inside the identifier's bytes need not be aligned for the
  // time's type.
  std::memcpy(&report.first_time, first.bytes + VARN_UUID_TIME_OFFSET,
              sizeof report.first_time);
  std::memcpy(report.name_field, first.bytes + VARN_UUID_NAME_OFFSET,
              VARN_UUID_NAME_BYTES);
  int length = 0;
  MPI_Get_processor_name(report.host, &length);
  return report;
}

}  // namespace

std::vector<RankReport> gather_reports(const Record &first, MPI_Comm comm,
                                       const Wait &wait) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(comm, &rank);
  MPI_Comm_size(comm, &size);
  const RankReport report = report_of(first);
  std::vector<RankReport> reports(rank == 0 ? static_cast<std::size_t>(size)
                                            : 0);
  MPI_Request request = MPI_REQUEST_NULL;
  // The receive size is that of one rank's report, not of all. MPI_BYTE converts nothing, so every
  // rank must lay out RankReport alike; both buffers must stay in place until the wait returns.
  MPI_Igather(&report, sizeof report, MPI_BYTE, reports.data(), sizeof report,
              MPI_BYTE, 0, comm, &request);
  wait(&request, 1, "gathering the ranks' reports");
  return reports;
}

}  // namespace varn_uuid_tool
