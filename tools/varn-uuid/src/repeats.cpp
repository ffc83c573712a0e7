// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "repeats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

namespace varn_uuid_tool {

namespace {

// The bucket of a record among count: where the high half of its key falls.
std::size_t bucket_of(const Record &record, std::uint64_t count) {
  return static_cast<std::size_t>(((key_of(record) >> 32) * count) >> 32);
}

// Orders count records from first on by their bucket among buckets, in
// place, and returns where each bucket starts, and where the last one ends.
template <typename Bucket>
std::vector<std::size_t> group(Record *first, std::size_t count,
                               std::size_t buckets, Bucket bucket_of) {
  std::vector<std::size_t> starts(buckets + 1);
  for (std::size_t at = 0; at < count; ++at) {
    ++starts[bucket_of(first[at]) + 1];
  }
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
    for (; next[bucket] < starts[bucket + 1]; ++next[bucket]) {
      Record &record = first[next[bucket]];
      // Each record that is not of this bucket swapped into its own.
      for (std::size_t other = bucket_of(record); other != bucket;
           other = bucket_of(record)) {
        std::swap(record, first[next[other]++]);
      }
    }
  }
  return starts;
}

// Sorts records in the order of before(): by their first byte, in place,
// and then those of each first byte, few enough to sort within the caches.
void sort_records(std::vector<Record> &records) {
  const std::vector<std::size_t> starts =
      group(records.data(), records.size(), 256,
            [](const Record &record) { return std::size_t{record.bytes[0]}; });
  for (std::size_t byte = 0; byte < 256; ++byte) {
    std::sort(records.begin() + static_cast<std::ptrdiff_t>(starts[byte]),
              records.begin() + static_cast<std::ptrdiff_t>(starts[byte + 1]),
              before);
  }
}

// Repeats as one rank sends them to be added up: bytes alone, of one size.
struct Summary {
  unsigned long long copies;
  unsigned long long values;
  unsigned long long shown;
  struct {
    Record record;
    unsigned long long times;
  } first[Repeats::values_shown];
};

Summary summary_of(const Repeats &repeats) {
  Summary summary{};
  summary.copies = repeats.copies;
  summary.values = repeats.values;
  summary.shown = repeats.shown.size();
  for (std::size_t i = 0; i < repeats.shown.size(); ++i) {
    summary.first[i] = {repeats.shown[i].record, repeats.shown[i].times};
  }
  return summary;
}

Repeats repeats_of(const Summary &summary) {
  Repeats repeats;
  repeats.copies = summary.copies;
  repeats.values = summary.values;
  for (std::size_t i = 0; i < summary.shown; ++i) {
    repeats.shown.push_back(
        {summary.first[i].record, summary.first[i].times, {}});
  }
  return repeats;
}

// MPI's operation on summaries: inout becomes the two added up.
void add_summaries(void *in, void *inout, int *length, MPI_Datatype *) {
  for (int i = 0; i < *length; ++i) {
    Summary part{};
    Summary all{};
    std::memcpy(&part, static_cast<const Summary *>(in) + i, sizeof part);
    std::memcpy(&all, static_cast<Summary *>(inout) + i, sizeof all);
    Repeats repeats = repeats_of(all);
    add_repeats(repeats, repeats_of(part));
    all = summary_of(repeats);
    std::memcpy(static_cast<Summary *>(inout) + i, &all, sizeof all);
  }
}

// The values shown, which rank 0 tells every rank, to learn which made them.
struct Shown {
  int count;
  Record records[Repeats::values_shown];
};
static_assert(Repeats::values_shown <= 8, "a rank's values in one byte");

// On rank 0, into the job's repeats: the ranks that made each value shown,
// which each rank finds among its own.
void find_ranks(Repeats &job, const std::vector<Record> &own, MPI_Comm comm,
                const Wait &wait) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(comm, &rank);
  MPI_Comm_size(comm, &size);
  Shown shown{};
  if (rank == 0) {
    shown.count = static_cast<int>(job.shown.size());
    for (std::size_t i = 0; i < job.shown.size(); ++i) {
      shown.records[i] = job.shown[i].record;
    }
  }
  MPI_Request request = MPI_REQUEST_NULL;
  MPI_Ibcast(&shown, sizeof shown, MPI_BYTE, 0, comm, &request);
  wait(&request, 1, "counting equal identifiers");
  if (shown.count == 0) {
    return;
  }
  unsigned char made = 0;  // bit i: this rank made value i
  for (const Record &record : own) {
    for (int i = 0; i < shown.count; ++i) {
      if (same(record, shown.records[i])) {
        made |= static_cast<unsigned char>(1U << i);
      }
    }
  }
  std::vector<unsigned char> all(rank == 0 ? static_cast<std::size_t>(size)
                                           : 0);
  MPI_Igather(&made, 1, MPI_UNSIGNED_CHAR, all.data(), 1, MPI_UNSIGNED_CHAR, 0,
              comm, &request);
  wait(&request, 1, "counting equal identifiers");
  for (int other = 0; other < static_cast<int>(all.size()); ++other) {
    for (int i = 0; i < shown.count; ++i) {
      if ((all[static_cast<std::size_t>(other)] & (1U << i)) != 0) {
        job.shown[static_cast<std::size_t>(i)].ranks.insert(other);
      }
    }
  }
}

}  // namespace

Rounds rounds_of(unsigned long long per_rank, int size,
                 unsigned long long per_round) {
  // So many that a round's buckets, one for each rank, number less than
  // 2^32, as bucket_of needs.
  const unsigned long long most =
      std::max(1ULL, (1ULL << 32) / static_cast<unsigned long long>(size) - 1);
  const unsigned long long count =
      std::clamp((per_rank + per_round - 1) / per_round, 1ULL, most);
  const unsigned long long mean = (per_rank + count - 1) / count;
  // Eight standard deviations of a rank's share, where keys fall at random.
  const auto margin = static_cast<unsigned long long>(
      8 * std::sqrt(static_cast<double>(mean)) + 256);
  return {static_cast<int>(count), static_cast<std::size_t>(mean + margin)};
}

Repeats count_repeats(std::vector<Record> &own, std::vector<Record> &room,
                      unsigned long long per_round, MPI_Comm comm,
                      const Wait &wait, const Counted &counted) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(comm, &rank);
  MPI_Comm_size(comm, &size);
  const char *const counting = "counting equal identifiers";
  MPI_Request request = MPI_REQUEST_NULL;
  unsigned long long most = own.size();
  MPI_Iallreduce(MPI_IN_PLACE, &most, 1, MPI_UNSIGNED_LONG_LONG, MPI_MAX, comm,
                 &request);
  wait(&request, 1, counting);
  const int rounds = rounds_of(most, size, per_round).count;
  const auto ranks = static_cast<std::size_t>(size);

  // Bucket round * size + r holds the records of the round that go to rank
  // r.
  const std::size_t buckets = static_cast<std::size_t>(rounds) * ranks;
  const std::vector<std::size_t> starts = group(
      own.data(), own.size(), buckets,
      [buckets](const Record &record) { return bucket_of(record, buckets); });
  std::vector<unsigned long long> in_round(static_cast<std::size_t>(rounds));
  for (std::size_t round = 0; round < in_round.size(); ++round) {
    in_round[round] = starts[(round + 1) * ranks] - starts[round * ranks];
  }
  std::vector<unsigned long long> job_in_round(rank == 0 ? in_round.size() : 0);
  MPI_Ireduce(in_round.data(), job_in_round.data(), rounds,
              MPI_UNSIGNED_LONG_LONG, MPI_SUM, 0, comm, &request);
  wait(&request, 1, counting);
  const unsigned long long records =
      std::accumulate(job_in_round.begin(), job_in_round.end(), 0ULL);
  unsigned long long done = 0;
  if (rank == 0) {
    counted(done, records);
  }

  MPI_Datatype record_type = MPI_DATATYPE_NULL;
  MPI_Type_contiguous(sizeof(Record), MPI_BYTE, &record_type);
  MPI_Type_commit(&record_type);
  std::vector<int> send_counts(ranks);
  std::vector<int> send_at(ranks);
  std::vector<int> receive_counts(ranks);
  std::vector<int> receive_at(ranks);
  Repeats mine;
  for (std::size_t round = 0; round < in_round.size(); ++round) {
    const std::size_t first = starts[round * ranks];
    for (std::size_t to = 0; to < ranks; ++to) {
      const std::size_t bucket = round * ranks + to;
      send_counts[to] = static_cast<int>(starts[bucket + 1] - starts[bucket]);
      send_at[to] = static_cast<int>(starts[bucket] - first);
    }
    MPI_Ialltoall(send_counts.data(), 1, MPI_INT, receive_counts.data(), 1,
                  MPI_INT, comm, &request);
    wait(&request, 1, "exchanging identifiers");
    std::exclusive_scan(receive_counts.begin(), receive_counts.end(),
                        receive_at.begin(), 0);
    const auto received = static_cast<std::size_t>(receive_at.back()) +
                          static_cast<std::size_t>(receive_counts.back());
    if (received > room.capacity()) {
      // More than the room made for them, where many records are equal.
      room = {};
      room.reserve(received);
    }
    room.resize(received);
    MPI_Ialltoallv(own.data() + first, send_counts.data(), send_at.data(),
                   record_type, room.data(), receive_counts.data(),
                   receive_at.data(), record_type, comm, &request);
    wait(&request, 1, "exchanging identifiers");
    sort_records(room);
    add_repeats(mine, repeats_of_sorted(room.data(), room.size()));
    if (rank == 0) {
      done += job_in_round[round];
      counted(done, records);
    }
  }
  MPI_Type_free(&record_type);

  MPI_Datatype summary_type = MPI_DATATYPE_NULL;
  MPI_Type_contiguous(sizeof(Summary), MPI_BYTE, &summary_type);
  MPI_Type_commit(&summary_type);
  MPI_Op add = MPI_OP_NULL;
  MPI_Op_create(add_summaries, 1, &add);
  const Summary part = summary_of(mine);
  Summary all{};
  MPI_Ireduce(&part, &all, 1, summary_type, add, 0, comm, &request);
  wait(&request, 1, counting);
  MPI_Op_free(&add);
  MPI_Type_free(&summary_type);
  Repeats job = rank == 0 ? repeats_of(all) : Repeats{};
  find_ranks(job, own, comm, wait);
  return job;
}

}  // namespace varn_uuid_tool
