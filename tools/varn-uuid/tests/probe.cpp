// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Counts equal identifiers among all that the ranks of a job make, with
// varn-uuid check's code: the ranks count the equal ones together, each
// those whose keys it is sent, and check's findings give the range of the
// first times. What check has not, the probe adds:
// ways to make the identifiers (reseeded, or started over every N), a file
// of them to hold a later job against, and what the random fields share,
// across ranks and within one.
//
//   varn_uuid_probe [--per-rank K] [--reinit-every N] [--reseed]
//                   [--save FILE] [--against FILE] [--expect-distinct]
//
// --reseed does what a caller can do after VARN_Uuid_init: seeds the
// process-wide generator from the rank and the real-time clock. --save writes
// the job's records, sorted, to FILE; --against counts this job's records
// that FILE already holds (a later job on the same host).
#include <mpi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "count.h"
#include "findings.h"
#include "rank_report.h"
#include "repeats.h"
#include "varn_uuid.h"

namespace {

using varn_uuid_tool::before;
using varn_uuid_tool::Record;

struct Options {
  unsigned long long per_rank = 1000;
  unsigned long long reinit_every = 0;  // none
  bool reseed = false;
  std::string save;
  std::string against;
  bool expect_distinct = false;
};

[[noreturn]] void bad_argument(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  MPI_Abort(MPI_COMM_WORLD, 2);
  std::abort();  // where MPI_Abort returns
}

Options parse(int argc, char **argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : ""; };
    auto count = [&](unsigned long long &count) {
      const std::string text = value();
      if (const char *error =
              varn_uuid_tool::count_error(text.c_str(), count)) {
        std::string what = arg;
        what += " " + text + ": " + error;
        bad_argument(what);
      }
    };
    if (arg == "--per-rank") {
      count(options.per_rank);
    } else if (arg == "--reinit-every") {
      count(options.reinit_every);
    } else if (arg == "--reseed") {
      options.reseed = true;
    } else if (arg == "--save") {
      options.save = value();
    } else if (arg == "--against") {
      options.against = value();
    } else if (arg == "--expect-distinct") {
      options.expect_distinct = true;
    } else {
      bad_argument("unknown argument " + arg);
    }
  }
  return options;
}

void reseed_from_rank_and_clock() {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const auto nanoseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
      static_cast<std::uint64_t>(now.tv_nsec);
  unsigned short seed[3] = {static_cast<unsigned short>(rank),
                            static_cast<unsigned short>(nanoseconds),
                            static_cast<unsigned short>(nanoseconds >> 16)};
  seed48(seed);
}

std::vector<Record> make_records(const Options &options) {
  std::vector<Record> records(static_cast<std::size_t>(options.per_rank));
  VARN_Uuid_init();
  if (options.reseed) {
    reseed_from_rank_and_clock();
  }
  for (unsigned long long i = 0; i < options.per_rank; ++i) {
    if (options.reinit_every > 0 && i > 0 && i % options.reinit_every == 0) {
      VARN_Uuid_init();
    }
    VARN_Uuid_generate(records[static_cast<std::size_t>(i)].bytes);
  }
  VARN_Uuid_finalize();
  return records;
}

std::int32_t random_of(const Record &r) {
  std::int32_t random = 0;
  std::memcpy(&random, r.bytes + VARN_UUID_RANDOM_OFFSET, sizeof random);
  return random;
}

// Indexes at which every rank drew the same random number.
long shared_random_indexes(const std::vector<Record> &mine) {
  std::vector<std::int32_t> first(mine.size());
  std::transform(mine.begin(), mine.end(), first.begin(), random_of);
  MPI_Bcast(first.data(), static_cast<int>(first.size()), MPI_INT32_T, 0,
            MPI_COMM_WORLD);
  std::vector<int> same(mine.size());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    same[i] = random_of(mine[i]) == first[i];
  }
  std::vector<int> all(mine.size());
  MPI_Reduce(same.data(), all.data(), static_cast<int>(same.size()), MPI_INT,
             MPI_LAND, 0, MPI_COMM_WORLD);
  return std::count(all.begin(), all.end(), 1);
}

// Draws that repeat one made earlier on the same rank: the sequence starts
// over at each VARN_Uuid_init.
long repeated_random_numbers(const std::vector<Record> &mine) {
  std::vector<std::int32_t> randoms(mine.size());
  std::transform(mine.begin(), mine.end(), randoms.begin(), random_of);
  std::sort(randoms.begin(), randoms.end());
  long repeats = 0;
  for (std::size_t i = 1; i < randoms.size(); ++i) {
    repeats += randoms[i] == randoms[i - 1];
  }
  long total = 0;
  MPI_Reduce(&repeats, &total, 1, MPI_LONG, MPI_SUM, 0, MPI_COMM_WORLD);
  return total;
}

void wait_all(MPI_Request *requests, int count, const char *) {
  MPI_Waitall(count, requests, MPI_STATUSES_IGNORE);
}

// On rank 0: every rank's records, sorted, for --save and --against.
std::vector<Record> sorted_records_of_all(const std::vector<Record> &mine) {
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  MPI_Datatype record_type = MPI_DATATYPE_NULL;
  MPI_Type_contiguous(sizeof(Record), MPI_BYTE, &record_type);
  MPI_Type_commit(&record_type);
  std::vector<Record> all(
      rank == 0 ? mine.size() * static_cast<std::size_t>(size) : 0);
  MPI_Gather(mine.data(), static_cast<int>(mine.size()), record_type,
             all.data(), static_cast<int>(mine.size()), record_type, 0,
             MPI_COMM_WORLD);
  MPI_Type_free(&record_type);
  std::sort(all.begin(), all.end(), before);
  return all;
}

// On rank 0: the equal ones among every rank's records, as check counts
// them, with the records that the --against file holds.
struct Counts {
  unsigned long long records = 0;
  varn_uuid_tool::Repeats repeats;
  long known = 0;
};

Counts count_all(std::vector<Record> mine, const Options &options) {
  Counts counts;
  const bool kept = !options.save.empty() || !options.against.empty();
  const std::vector<Record> all =
      kept ? sorted_records_of_all(mine) : std::vector<Record>{};
  std::vector<Record> room;
  counts.repeats = varn_uuid_tool::count_repeats(
      mine, room, varn_uuid_tool::round_records, MPI_COMM_WORLD, wait_all,
      [&counts](unsigned long long, unsigned long long records) {
        counts.records = records;
      });
  if (!options.against.empty()) {
    std::ifstream in(options.against, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<Record> known(bytes.size() / sizeof(Record));
    std::memcpy(known.data(), bytes.data(), known.size() * sizeof(Record));
    for (const Record &record : all) {
      counts.known +=
          std::binary_search(known.begin(), known.end(), record, before);
    }
  }
  if (!options.save.empty() && !all.empty()) {
    std::ofstream save(options.save, std::ios::binary);
    save.write(reinterpret_cast<const char *>(all.data()),
               static_cast<std::streamsize>(all.size() * sizeof(Record)));
  }
  return counts;
}

}  // namespace

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const Options options = parse(argc, argv);

  std::vector<Record> mine = make_records(options);
  const std::vector<varn_uuid_tool::RankReport> reports =
      varn_uuid_tool::gather_reports(mine.front(), MPI_COMM_WORLD, wait_all);
  const long shared = shared_random_indexes(mine);
  const long repeats = repeated_random_numbers(mine);

  const Counts counts = count_all(std::move(mine), options);
  int failed = 0;
  if (rank == 0) {
    const varn_uuid_tool::Findings findings =
        varn_uuid_tool::analyse(reports, options.per_rank, counts.repeats);
    std::printf(
        "ranks %d, per rank %llu: %llu records, %llu duplicates%s; first time "
        "%.9f to %.9f s; random numbers shared by every rank at %ld of %llu "
        "draws, repeated within a rank %ld times\n",
        size, options.per_rank, counts.records, findings.repeats.copies,
        options.against.empty() ? ""
                                : (", " + std::to_string(counts.known) +
                                   " already in " + options.against)
                                      .c_str(),
        findings.earliest, findings.latest, shared, options.per_rank, repeats);
    failed = options.expect_distinct &&
             findings.verdict == varn_uuid_tool::Verdict::equal_seen;
  }
  MPI_Bcast(&failed, 1, MPI_INT, 0, MPI_COMM_WORLD);
  MPI_Finalize();
  return failed;
}
