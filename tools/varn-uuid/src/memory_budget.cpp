// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "memory_budget.h"

#include <mpi.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "byte_counts.h"
#include "command.h"
#include "text.h"
#include "wait.h"

namespace varn_uuid_tool {

namespace {

constexpr const char *finding_room = "finding out whether the identifiers fit";

// What the job's memory is held to.
enum Limit {
  memory_available,  // of the host, /proc/meminfo's MemAvailable
  physical_memory,   // of the host, where the kernel gives no MemAvailable
  control_group,     // of the host's ranks, cgroup v2's memory.max
  control_group_v1,  // of the host's ranks, cgroup v1's memory.limit_in_bytes
  address_space,     // of each rank, RLIMIT_AS
};

// A number of the first line in file that begins with key, in bytes (times
// unit); false where there is none.
bool read_number(const char *file, const char *key, double unit,
                 double &bytes) {
  std::ifstream in(file);
  std::string line;
  const std::size_t key_length = std::strlen(key);
  while (std::getline(in, line)) {
    if (line.compare(0, key_length, key) == 0) {
      char *end = nullptr;
      const char *digits = line.c_str() + key_length;
      const double value = std::strtod(digits, &end);
      if (end == digits) {
        return false;
      }
      bytes = value * unit;
      return true;
    }
  }
  return false;
}

// The control groups of the process that limit its memory, in
// /proc/self/cgroup: cgroup v2's line "0::PATH", and cgroup v1's
// "ID:CONTROLLERS:PATH" of the hierarchy that has the memory controller,
// mounted where systems mount it.
struct ControlGroups {
  std::string v2;  // PATH, or empty where there is none
  std::string v1;  // the memory controller's PATH, or empty
};

ControlGroups control_groups() {
  std::ifstream cgroups("/proc/self/cgroup");
  std::string line;
  ControlGroups groups;
  while (std::getline(cgroups, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second =
        first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) {
      continue;
    }
    const std::string controllers =
        "," + line.substr(first + 1, second - first - 1) + ",";
    if (line.compare(0, first, "0") == 0 && controllers == ",,") {
      groups.v2 = line.substr(second + 1);
    } else if (controllers.find(",memory,") != std::string::npos) {
      groups.v1 = line.substr(second + 1);
    }
  }
  return groups;
}

// What the control group at path below root and each one above it may
// still take, the least of them: the limit file's bytes less the usage
// file's, where the limit is a number (cgroup v2 writes "max" where there
// is none) below no_limit (cgroup v1 writes the most it can count); false
// where no limit can be read.
bool hierarchy_room(std::string path, const std::string &root,
                    const char *limit_file, const char *usage_file,
                    double no_limit, double &room) {
  if (path.empty() || path[0] != '/') {
    return false;
  }
  bool found = false;
  while (true) {
    const std::string folder = root + (path == "/" ? "" : path) + "/";
    double most = 0;
    double current = 0;
    if (read_number((folder + limit_file).c_str(), "", 1, most) &&
        most < no_limit &&
        read_number((folder + usage_file).c_str(), "", 1, current)) {
      const double left = std::max(0.0, most - current);
      room = found ? std::min(room, left) : left;
      found = true;
    }
    if (path == "/") {
      return found;
    }
    const std::size_t slash = path.rfind('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

// What the process's control groups may still take, and of which version
// the limit is; false where none has a limit.
bool control_group_room(double &room, Limit &limit) {
  const ControlGroups groups = control_groups();
  // cgroup v1 reads as the most it counts without a limit (LONG_MAX bytes,
  // rounded down to whole pages): any limit from 4 EiB on is none.
  constexpr double v1_no_limit = 4.0 * 1024 * 1024 * 1024 * 1024 * 1024 * 1024;
  double v1_room = 0;
  const bool v1 = hierarchy_room(groups.v1, "/sys/fs/cgroup/memory",
                                 "memory.limit_in_bytes",
                                 "memory.usage_in_bytes", v1_no_limit, v1_room);
  const bool v2 = hierarchy_room(groups.v2, "/sys/fs/cgroup", "memory.max",
                                 "memory.current", HUGE_VAL, room);
  if (v1 && (!v2 || v1_room < room)) {
    room = v1_room;
    limit = control_group_v1;
    return true;
  }
  limit = control_group;
  return v2;
}

// What this host's ranks may still take together, and which limit that is:
// the memory available on the host (MemAvailable, or where the kernel does
// not tell, all it has), or less where the control group allows less.
double host_room(Limit &limit) {
  double room = 0;
  limit = memory_available;
  if (!read_number("/proc/meminfo", "MemAvailable:", 1024, room)) {
    limit = physical_memory;
    room = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
           static_cast<double>(sysconf(_SC_PAGESIZE));
  }
  double group = 0;
  Limit group_limit = control_group;
  if (control_group_room(group, group_limit) && group < room) {
    room = group;
    limit = group_limit;
  }
  return room;
}

// What this process's address space may still take (RLIMIT_AS, less what
// it maps already); false where it has no limit.
bool address_space_room(double &room) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return false;
  }
  double mapped = 0;
  read_number("/proc/self/status", "VmSize:", 1024, mapped);
  room = std::max(0.0, static_cast<double>(limit.rlim_cur) - mapped);
  return true;
}

// What MPI maps into a rank's address space beyond what MPI_Init left
// mapped, as the rank exchanges large messages with peers: a base, and for
// each peer what it maps when it first does. As measured (VmSize, VmPeak)
// for each MPI as Debian builds it, in jobs of 2 to 64 ranks that send all
// to one and all to all, on one host and over TCP: Open MPI's own transports
// map every rank's shared memory in MPI_Init already, and little for each
// peer later (none on one host, 230 KiB at the most over TCP); MPICH's UCX
// maps 4.1 MiB for each peer, either way. (Open MPI takes UCX too where the
// host has InfiniBand, which was not measured.) An MPI the build does not
// know is given about twice MPICH's.
double mapped_by_mpi(int peers) {
  constexpr double mib = 1024.0 * 1024;
  constexpr double base = 1 * mib;
#if defined(VARN_UUID_OPEN_MPI)
  constexpr double per_peer = 0.25 * mib;
#elif defined(VARN_UUID_MPICH)
  constexpr double per_peer = 4.25 * mib;
#else
  constexpr double per_peer = 8 * mib;
#endif
  return base + peers * per_peer;
}

// The memory that the ranks of a host, or one rank, need, against what
// they may take.
struct Shortage {
  double needed;
  double room;
  int limit;       // a Limit
  int host_ranks;  // the ranks on the host, which share its room
  int rank;        // for address_space, the rank whose own room it is
  char name[MPI_MAX_PROCESSOR_NAME];
};

// Whether the ranks of every host fit count identifiers and their extra
// bytes in what the host and each rank may take; if not, rank 0 names the
// host or rank that fits them least, and the limit.
bool fits_in_memory(const char *command, unsigned long long count,
                    double extra_bytes, int peers, Job &job) {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  // The split cannot be waited for within a time limit: it begins once
  // every rank is there.
  MPI_Request requests[2] = {MPI_REQUEST_NULL, MPI_REQUEST_NULL};
  MPI_Ibarrier(MPI_COMM_WORLD, requests);
  wait_for(job, requests, 1, finding_room);
  MPI_Comm host = MPI_COMM_NULL;
  MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL,
                      &host);
  int host_rank = 0;
  MPI_Comm_rank(host, &host_rank);
  const double mine = static_cast<double>(count) * sizeof(Record) + extra_bytes;
  Limit limit = memory_available;
  struct {
    double room;
    int rank;
  } own_room{host_room(limit), host_rank}, least{};
  Shortage shortage{};
  MPI_Iallreduce(&mine, &shortage.needed, 1, MPI_DOUBLE, MPI_SUM, host,
                 &requests[0]);
  MPI_Iallreduce(&own_room, &least, 1, MPI_DOUBLE_INT, MPI_MINLOC, host,
                 &requests[1]);
  wait_for(job, requests, 2, finding_room);
  shortage.room = least.room;
  shortage.limit = limit;
  MPI_Ibcast(&shortage.limit, 1, MPI_INT, least.rank, host, requests);
  wait_for(job, requests, 1, finding_room);
  MPI_Comm_size(host, &shortage.host_ranks);
  MPI_Comm_free(&host);
  const double mapped = mine + mapped_by_mpi(peers);
  double own = 0;
  if (address_space_room(own) &&
      mapped / std::max(own, 1.0) >
          shortage.needed / std::max(shortage.room, 1.0)) {
    shortage = {mapped, own, address_space, shortage.host_ranks, rank, {}};
  }
  int length = 0;
  MPI_Get_processor_name(shortage.name, &length);

  struct {
    double share;
    int rank;
  } mine_share{shortage.needed / std::max(shortage.room, 1.0), rank}, most{};
  MPI_Iallreduce(&mine_share, &most, 1, MPI_DOUBLE_INT, MPI_MAXLOC,
                 MPI_COMM_WORLD, requests);
  wait_for(job, requests, 1, finding_room);
  if (most.share <= 1) {
    return true;
  }
  MPI_Ibcast(&shortage, sizeof shortage, MPI_BYTE, most.rank, MPI_COMM_WORLD,
             requests);
  wait_for(job, requests, 1, finding_room);
  if (rank == 0) {
    std::fprintf(stderr, "%s: %s: -n %llu: ", program, command, count);
    if (shortage.limit == address_space) {
      std::fprintf(stderr, "rank %d on host %s needs ", shortage.rank,
                   escaped(shortage.name).c_str());
    } else {
      const bool one = shortage.host_ranks == 1;
      std::fprintf(stderr, "the %d %s on host %s %s ", shortage.host_ranks,
                   one ? "rank" : "ranks", escaped(shortage.name).c_str(),
                   one ? "needs" : "need");
    }
    const NeedAndRoom text = need_and_room_text(shortage.needed, shortage.room);
    std::fprintf(stderr, "%s, more than the %s", text.needed.c_str(),
                 text.room.c_str());
    std::fputs(shortage.limit == address_space
                   ? " its address space may still take (ulimit -v)\n"
               : shortage.limit == control_group
                   ? " its control group may still take (memory.max)\n"
               : shortage.limit == control_group_v1
                   ? " its control group may still take "
                     "(memory.limit_in_bytes)\n"
               : shortage.limit == physical_memory
                   ? " of memory the host has\n"
                   : " of memory the host has available (MemAvailable)\n",
               stderr);
  }
  return false;
}

// Whether every rank could allocate its records and its buffers, which a
// limit can still forbid where the check above let them through.
bool allocated(const char *command, unsigned long long count,
               double extra_bytes, Job &job, std::vector<Record> &records,
               const std::function<void()> &allocate_buffers) {
  struct {
    int allocated;
    int rank;
  } mine{1, 0}, least{};
  MPI_Comm_rank(MPI_COMM_WORLD, &mine.rank);
  try {
    records.resize(count);
    allocate_buffers();
  } catch (const std::bad_alloc &) {
    mine.allocated = 0;
  }
  MPI_Request request = MPI_REQUEST_NULL;
  MPI_Iallreduce(&mine, &least, 1, MPI_2INT, MPI_MINLOC, MPI_COMM_WORLD,
                 &request);
  wait_for(job, &request, 1, finding_room);
  if (least.allocated == 1) {
    return true;
  }
  records = {};
  if (mine.rank == 0) {
    std::fprintf(stderr, "%s: %s: -n %llu: rank %d could not allocate ",
                 program, command, count, least.rank);
    // Rank 0's own extra bytes, if it is the rank.
    std::fputs(bytes_text(static_cast<double>(count) * sizeof(Record) +
                          (least.rank == 0 ? extra_bytes : 0))
                   .c_str(),
               stderr);
    std::fputs(least.rank == 0 && extra_bytes > 0
                   ? " for its identifiers and buffers\n"
                   : " for its identifiers\n",
               stderr);
  }
  return false;
}

}  // namespace

void MemoryBudget::out_of_memory(const char *step) const {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  if (command_ != nullptr) {
    std::fprintf(stderr, "%s: %s: -n %llu: rank %d ran out of memory %s\n",
                 program, command_, count_, rank, step);
  } else {
    std::fprintf(stderr, "%s: rank %d ran out of memory %s\n", program, rank,
                 step);
  }
  abort_job(failed);
}

bool MemoryBudget::reserve(const char *command, unsigned long long count,
                           double extra_bytes, int peers, Job &job,
                           std::vector<Record> &records,
                           const std::function<void()> &allocate_buffers) {
  command_ = command;
  count_ = count;
  return fits_in_memory(command, count, extra_bytes, peers, job) &&
         allocated(command, count, extra_bytes, job, records, allocate_buffers);
}

}  // namespace varn_uuid_tool
