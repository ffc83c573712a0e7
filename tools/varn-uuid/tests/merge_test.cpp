// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// The merge of every rank's sorted records on rank 0, as varn-uuid check
// and the probe of equal identifiers use it, in a real job: every record
// comes out once, in order, with the rank that made it, whether a rank's
// records fill its last message or leave one record over.
#include <gtest/gtest.h>
#include <mpi.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "records.h"

namespace {

using varn_uuid_tool::MergedRecords;
using varn_uuid_tool::Record;

// A record whose bytes order as the number does.
Record numbered(std::uint32_t n) {
  Record record{};
  for (int i = 0; i < 4; ++i) {
    record.bytes[i] = static_cast<unsigned char>(n >> (8 * (3 - i)));
  }
  return record;
}

std::uint32_t number_of(const Record &record) {
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    n = (n << 8U) | record.bytes[i];
  }
  return n;
}

struct Case {
  const char *label;
  std::size_t chunks;  // each rank's records: this many whole messages
  std::size_t over;    // and this many more
  bool same;  // every rank the same numbers, else each its own, interleaved
  bool spare = true;  // into chunks allocated beforehand, as the program's
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.label; }

class Merge : public testing::TestWithParam<Case> {};

TEST_P(Merge, GivesEveryRecordOnceInOrderWithItsRank) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const Case &c = GetParam();
  // A communicator of each case's own, so that a message one case leaves
  // unread is not read by the next, which would then wait.
  MPI_Comm comm = MPI_COMM_NULL;
  MPI_Comm_dup(MPI_COMM_WORLD, &comm);
  const std::size_t per_rank =
      c.chunks * varn_uuid_tool::chunk_records(comm) + c.over;
  const auto ranks = static_cast<std::uint32_t>(size);
  std::vector<Record> mine;
  for (std::size_t i = 0; i < per_rank; ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    mine.push_back(
        numbered(c.same ? n : n * ranks + static_cast<std::uint32_t>(rank)));
  }
  if (rank != 0) {
    varn_uuid_tool::send_records(mine, comm);
    MPI_Barrier(comm);
    MPI_Comm_free(&comm);
    return;
  }
  // All of them read before any is checked, so that no rank is left
  // waiting in a send.
  std::vector<std::pair<std::uint32_t, int>> out;
  {
    varn_uuid_tool::SpareChunks spare;
    if (c.spare) {
      spare.allocate(comm);
    }
    MergedRecords merged(std::move(mine), per_rank, comm, spare);
    Record record{};
    int from = 0;
    while (merged.next(record, from)) {
      out.emplace_back(number_of(record), from);
    }
  }
  // Once every rank has sent all, no message is left: one that is would
  // be read by no one.
  MPI_Barrier(comm);
  int unread = 0;
  for (int left = 1; left != 0; ++unread) {
    MPI_Status status;
    MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, comm, &left, &status);
    if (left == 0) {
      break;
    }
    int bytes = 0;
    MPI_Get_count(&status, MPI_BYTE, &bytes);
    std::vector<unsigned char> message(static_cast<std::size_t>(bytes));
    MPI_Recv(message.data(), bytes, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG,
             comm, MPI_STATUS_IGNORE);
  }
  MPI_Comm_free(&comm);
  EXPECT_EQ(unread, 0) << "messages left unread";
  ASSERT_EQ(out.size(), per_rank * ranks);
  std::size_t wrong = 0;
  for (std::size_t at = 0; at < out.size(); ++at) {
    const auto n = static_cast<std::uint32_t>(at);
    const std::uint32_t number = c.same ? n / ranks : n;
    wrong += out[at].first != number;
    // Equal records may come from their ranks in any order.
    if (!c.same) {
      wrong += out[at].second != static_cast<int>(n % ranks);
    }
    if (c.same && at % ranks == 0) {
      std::vector<bool> seen(ranks);
      for (std::size_t k = at; k < at + ranks && k < out.size(); ++k) {
        seen[static_cast<std::size_t>(out[k].second)] = true;
      }
      for (const bool each : seen) {
        wrong += !each;
      }
    }
  }
  EXPECT_EQ(wrong, 0U) << "of " << out.size() << " records, first "
                       << out.front().first << " from rank "
                       << out.front().second << ", last " << out.back().first
                       << " from rank " << out.back().second;
}

INSTANTIATE_TEST_SUITE_P(
    Merge, Merge,
    testing::Values(Case{"OneRecordEach", 0, 1, false},
                    Case{"LessThanAMessage", 0, 100, false},
                    Case{"OneWholeMessage", 1, 0, false},
                    Case{"AMessageAndOneRecordOver", 1, 1, false},
                    Case{"TwoMessagesAndOneRecordOver", 2, 1, false},
                    Case{"EqualRecordsOfEveryRankComeTogether", 1, 1, true},
                    Case{"WithoutSpareChunks", 1, 1, false, false}),
    [](const testing::TestParamInfo<Case> &info) {
      return std::string(info.param.label);
    });

}  // namespace
