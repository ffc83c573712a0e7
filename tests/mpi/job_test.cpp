// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Identifiers made by every rank of a real job, gathered and checked on
// rank 0 against what each rank saw while making them.
#include <gtest/gtest.h>
#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "record_fields.h"
#include "varn_uuid.h"

namespace {

constexpr int per_rank = 16;

struct RankReport {
  int pid;
  int name_length;
  char name[MPI_MAX_PROCESSOR_NAME];
  double before[per_rank];
  double after[per_rank];
  VARN_Uuid uuids[per_rank];
};

class Job : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RankReport mine{};
    mine.pid = getpid();
    MPI_Get_processor_name(mine.name, &mine.name_length);
    VARN_Uuid_init();
    for (int i = 0; i < per_rank; ++i) {
      mine.before[i] = MPI_Wtime();
      VARN_Uuid_generate(mine.uuids[i]);
      mine.after[i] = MPI_Wtime();
    }
    VARN_Uuid_finalize();

    int size = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    reports.resize(rank == 0 ? size : 0);
    MPI_Gather(&mine, sizeof mine, MPI_BYTE, reports.data(), sizeof mine,
               MPI_BYTE, 0, MPI_COMM_WORLD);
  }

  static int rank;
  static std::vector<RankReport> reports;  // on rank 0, one per rank
};

int Job::rank = 0;
std::vector<RankReport> Job::reports;

TEST_F(Job, RunsOnSeveralRanks) {
  if (rank == 0) {
    EXPECT_GE(reports.size(), 2u);
  }
}

TEST_F(Job, IdentifiersAreDistinctAcrossTheJob) {
  std::vector<const unsigned char *> all;
  for (const RankReport &report : reports) {
    for (const VARN_Uuid &uuid : report.uuids) {
      all.push_back(uuid);
    }
  }
  std::sort(all.begin(), all.end(),
            [](auto a, auto b) { return VARN_Uuid_compare(a, b) < 0; });
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_FALSE(VARN_Uuid_is_equal(all[i - 1], all[i]))
        << "duplicate at " << i;
  }
}

TEST_F(Job, NameFieldIsTheRanksProcessorName) {
  for (const RankReport &report : reports) {
    const std::string name(report.name, report.name_length);
    for (const VARN_Uuid &uuid : report.uuids) {
      EXPECT_EQ(record::name_of(uuid), record::name_field(name)) << name;
    }
  }
}

TEST_F(Job, TimeLiesInTheIntervalItWasMadeIn) {
  for (const RankReport &report : reports) {
    for (int i = 0; i < per_rank; ++i) {
      const double time = record::time_of(report.uuids[i]);
      EXPECT_LE(report.before[i], time);
      EXPECT_LE(time, report.after[i]);
    }
  }
}

// Under own_hosts.sh every rank runs as on a host of its own, named by the
// prefix in VARN_UUID_OWN_HOSTS and its rank, with process id 1: the seeds
// collide, and the name is what tells the ranks apart. The job of ranks that
// share a host leaves this test out.
TEST_F(Job, OnHostsOfTheirOwnOnlyTheNameTellsRanksApart) {
  const char *prefix = std::getenv("VARN_UUID_OWN_HOSTS");
  if (prefix == nullptr) {
    GTEST_SKIP() << "the ranks share a host; see own_hosts.sh";
  }
  for (std::size_t rank = 0; rank < reports.size(); ++rank) {
    const RankReport &report = reports[rank];
    EXPECT_EQ(std::string(report.name, report.name_length),
              prefix + std::to_string(rank));
    EXPECT_EQ(report.pid, 1);
    for (int i = 0; i < per_rank; ++i) {
      EXPECT_EQ(record::random_of(report.uuids[i]),
                record::random_of(reports[0].uuids[i]));
    }
  }
}

TEST_F(Job, RandomNumbersAreEachRanksProcessIdSequence) {
  for (const RankReport &report : reports) {
    srand48(report.pid);
    for (const VARN_Uuid &uuid : report.uuids) {
      EXPECT_EQ(record::random_of(uuid), lrand48()) << "pid " << report.pid;
    }
  }
}

}  // namespace
