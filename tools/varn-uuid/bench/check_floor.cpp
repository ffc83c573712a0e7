// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Build and run, from the tree (Open MPI; bench-cluster-mpich for MPICH):
//   cmake --preset bench-cluster && cmake --build --preset bench-cluster
//   --target varn_uuid_check_floor && mpiexec -n 8
//   build/bench-cluster/tools/varn-uuid/bench/varn_uuid_check_floor 4000000
//
// The least work of `varn-uuid check -n K`: each rank makes K identifiers
// with the library, as the command does; the equal ones are found exactly by
// a partition of their hashes: one MPI_Alltoallv sends each record to the
// rank its 64-bit key falls to, and each rank sorts what it received by the
// key, comparing all 32 bytes where keys are equal, so that equal records
// lie side by side. The counts are summed on rank 0, which prints
//   K RANKS COPIES VALUES
// (COPIES: records equal to one before them; VALUES: values made more than
// once). Nothing else of the command's: no reports, no findings, no memory
// budget. A rank's peak is 64 bytes an identifier, the sent and the received
// records at once.
#include <mpi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "varn_uuid.h"

namespace {

struct Record {
  unsigned char bytes[VARN_UUID_BYTES];
};

// A 64-bit mix of all 32 bytes: every byte moves the key.
std::uint64_t key_of(const Record &record) {
  std::uint64_t words[4];
  std::memcpy(words, record.bytes, sizeof words);
  std::uint64_t key = 0x9e3779b97f4a7c15ULL;
  for (const std::uint64_t word : words) {
    key = (key ^ word) * 0xff51afd7ed558ccdULL;
    key ^= key >> 32U;
  }
  return key;
}

// The rank a key falls to: its upper half's share of the ranks, an even
// split.
int rank_of(std::uint64_t key, int size) {
  return static_cast<int>(((key >> 32U) * static_cast<std::uint64_t>(size)) >>
                          32U);
}

struct Keyed {
  std::uint64_t key;
  const Record *record;
};

bool before(const Keyed &a, const Keyed &b) {
  if (a.key != b.key) {
    return a.key < b.key;
  }
  return std::memcmp(a.record->bytes, b.record->bytes, VARN_UUID_BYTES) < 0;
}

}  // namespace

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (count <= 0) {
    if (rank == 0) {
      std::fprintf(stderr, "usage: mpiexec -n RANKS %s K (K > 0)\n", argv[0]);
    }
    MPI_Finalize();
    return 2;
  }
  const auto k = static_cast<std::size_t>(count);

  // The count that falls to each rank, then each record at its rank's
  // place, its key made again rather than kept.
  std::vector<int> send_counts(static_cast<std::size_t>(size), 0);
  std::vector<Record> sent(k);
  {
    std::vector<Record> made(k);
    VARN_Uuid_init();
    for (std::size_t i = 0; i < k; ++i) {
      VARN_Uuid_generate(made[i].bytes);
      ++send_counts[static_cast<std::size_t>(rank_of(key_of(made[i]), size))];
    }
    VARN_Uuid_finalize();
    std::vector<int> send_at(static_cast<std::size_t>(size), 0);
    for (int r = 1; r < size; ++r) {
      send_at[static_cast<std::size_t>(r)] =
          send_at[static_cast<std::size_t>(r - 1)] +
          send_counts[static_cast<std::size_t>(r - 1)];
    }
    for (std::size_t i = 0; i < k; ++i) {
      const auto to = static_cast<std::size_t>(rank_of(key_of(made[i]), size));
      sent[static_cast<std::size_t>(send_at[to]++)] = made[i];
    }
  }

  std::vector<int> receive_counts(static_cast<std::size_t>(size), 0);
  MPI_Alltoall(send_counts.data(), 1, MPI_INT, receive_counts.data(), 1,
               MPI_INT, MPI_COMM_WORLD);
  std::vector<int> send_displacements(static_cast<std::size_t>(size), 0);
  std::vector<int> receive_displacements(static_cast<std::size_t>(size), 0);
  for (int r = 1; r < size; ++r) {
    const auto at = static_cast<std::size_t>(r);
    send_displacements[at] = send_displacements[at - 1] + send_counts[at - 1];
    receive_displacements[at] =
        receive_displacements[at - 1] + receive_counts[at - 1];
  }
  const std::size_t received_count =
      static_cast<std::size_t>(receive_displacements.back()) +
      static_cast<std::size_t>(receive_counts.back());
  MPI_Datatype record_type = MPI_DATATYPE_NULL;
  MPI_Type_contiguous(VARN_UUID_BYTES, MPI_BYTE, &record_type);
  MPI_Type_commit(&record_type);
  std::vector<Record> received(received_count);
  MPI_Alltoallv(sent.data(), send_counts.data(), send_displacements.data(),
                record_type, received.data(), receive_counts.data(),
                receive_displacements.data(), record_type, MPI_COMM_WORLD);
  MPI_Type_free(&record_type);
  sent = std::vector<Record>();

  std::vector<Keyed> order(received_count);
  for (std::size_t i = 0; i < received_count; ++i) {
    order[i] = {key_of(received[i]), &received[i]};
  }
  std::sort(order.begin(), order.end(), before);
  unsigned long long counts[2] = {0, 0};  // copies, values
  bool in_value = false;
  for (std::size_t i = 1; i < received_count; ++i) {
    const bool equal =
        order[i].key == order[i - 1].key &&
        std::memcmp(order[i].record->bytes, order[i - 1].record->bytes,
                    VARN_UUID_BYTES) == 0;
    counts[0] += equal ? 1 : 0;
    counts[1] += equal && !in_value ? 1 : 0;
    in_value = equal;
  }
  unsigned long long totals[2] = {0, 0};
  MPI_Reduce(counts, totals, 2, MPI_UNSIGNED_LONG_LONG, MPI_SUM, 0,
             MPI_COMM_WORLD);
  if (rank == 0) {
    std::printf("%ld %d %llu %llu\n", count, size, totals[0], totals[1]);
  }
  MPI_Finalize();
  return 0;
}
