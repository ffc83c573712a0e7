// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <mpi.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "command.h"
#include "text.h"

namespace varn_uuid_tool {

namespace {

// Bytes as a person reads them: 3.2 GiB.
void print_bytes(double bytes) {
  const char *units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  std::size_t unit = 0;
  while (bytes >= 1024 && unit + 1 < sizeof units / sizeof *units) {
    bytes /= 1024;
    ++unit;
  }
  std::fprintf(stderr, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
}

// The memory that the ranks of a host need, against what the host has.
struct HostMemory {
  double needed;
  double physical;
  int ranks;
  char name[MPI_MAX_PROCESSOR_NAME];
};

// Whether the ranks of every host fit count identifiers and their extra
// bytes in its memory; if not, rank 0 names the host that fits them least.
bool fits_in_memory(const char *command, unsigned long long count,
                    double extra_bytes) {
  MPI_Comm host = MPI_COMM_NULL;
  MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL,
                      &host);
  HostMemory memory{};
  const double mine = static_cast<double>(count) * sizeof(Record) + extra_bytes;
  MPI_Allreduce(&mine, &memory.needed, 1, MPI_DOUBLE, MPI_SUM, host);
  MPI_Comm_size(host, &memory.ranks);
  MPI_Comm_free(&host);
  memory.physical = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                    static_cast<double>(sysconf(_SC_PAGESIZE));
  int length = 0;
  MPI_Get_processor_name(memory.name, &length);

  struct {
    double share;
    int rank;
  } mine_share{memory.needed / memory.physical, 0}, most{};
  MPI_Comm_rank(MPI_COMM_WORLD, &mine_share.rank);
  MPI_Allreduce(&mine_share, &most, 1, MPI_DOUBLE_INT, MPI_MAXLOC,
                MPI_COMM_WORLD);
  if (most.share <= 1) {
    return true;
  }
  MPI_Bcast(&memory, sizeof memory, MPI_BYTE, most.rank, MPI_COMM_WORLD);
  if (mine_share.rank == 0) {
    const bool one = memory.ranks == 1;
    std::fprintf(stderr, "%s: %s: -n %llu: the %d %s on host %s ", program,
                 command, count, memory.ranks, one ? "rank" : "ranks",
                 escaped(memory.name).c_str());
    std::fputs(one ? "needs " : "need ", stderr);
    print_bytes(memory.needed);
    std::fputs(one ? " for its identifiers, more than its "
                   : " for their identifiers, more than its ",
               stderr);
    print_bytes(memory.physical);
    std::fputs(" of memory\n", stderr);
  }
  return false;
}

// Whether every rank could allocate its records, which a limit on its
// address space can forbid however much memory the host has.
bool allocated(const char *command, unsigned long long count,
               std::vector<Record> &records) {
  struct {
    int allocated;
    int rank;
  } mine{1, 0}, least{};
  MPI_Comm_rank(MPI_COMM_WORLD, &mine.rank);
  try {
    records.resize(count);
  } catch (const std::bad_alloc &) {
    mine.allocated = 0;
  }
  MPI_Allreduce(&mine, &least, 1, MPI_2INT, MPI_MINLOC, MPI_COMM_WORLD);
  if (least.allocated == 1) {
    return true;
  }
  records = {};
  if (mine.rank == 0) {
    std::fprintf(stderr, "%s: %s: -n %llu: rank %d could not allocate ",
                 program, command, count, least.rank);
    print_bytes(static_cast<double>(count) * sizeof(Record));
    std::fputs(" for its identifiers\n", stderr);
  }
  return false;
}

}  // namespace

bool make_identifiers(const char *command, unsigned long long count,
                      double extra_bytes, Progress &progress,
                      std::vector<Record> &records) {
  if (!fits_in_memory(command, count, extra_bytes) ||
      !allocated(command, count, records)) {
    return false;
  }
  progress.start("making identifiers", count);
  VARN_Uuid_init();
  for (unsigned long long i = 0; i < count; ++i) {
    VARN_Uuid_generate(records[i].bytes);
    progress.advance(i + 1);
  }
  VARN_Uuid_finalize();
  return true;
}

}  // namespace varn_uuid_tool
