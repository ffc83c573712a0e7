// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Each operation beside its floor: the least work that it must do, written
// by hand in this binary. Peers a user might pick instead are measured in the
// same run. The floors call libc, MPI and the byte-order utility out of line,
// as the module does; the "inline" variants show what the compiler makes of
// them at a fixed size.
#include <benchmark/benchmark.h>
#include <mpi.h>
#include <uuid/uuid.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "varn_util.h"
#include "varn_uuid.h"

namespace {

// Out-of-line libc calls: the compiler cannot expand these at a known size.
void *(*volatile libc_memcpy)(void *, const void *, std::size_t) = std::memcpy;
int (*volatile libc_memcmp)(const void *, const void *,
                            std::size_t) = std::memcmp;

unsigned char *fresh_record() {
  static VARN_Uuid record;
  VARN_Uuid_init();
  VARN_Uuid_generate(record);
  return record;
}

// Generation: the three calls and the byte copies.

void BM_Generate(benchmark::State &state) {
  VARN_Uuid uuid;
  VARN_Uuid_init();
  for (auto _ : state) {
    VARN_Uuid_generate(uuid);
    benchmark::DoNotOptimize(uuid);
  }
}
BENCHMARK(BM_Generate);

void BM_Generate_Floor(benchmark::State &state) {
  VARN_Uuid uuid;
  VARN_Uuid_init();
  for (auto _ : state) {
    char name[MPI_MAX_PROCESSOR_NAME];
    std::memset(name, 0, sizeof name);
    const auto random = static_cast<std::int32_t>(lrand48());
    const double time = PMPI_Wtime();
    int length = 0;
    PMPI_Get_processor_name(name, &length);
    std::memcpy(uuid + VARN_UUID_RANDOM_OFFSET, &random, sizeof random);
    std::memcpy(uuid + VARN_UUID_TIME_OFFSET, &time, sizeof time);
    std::memcpy(uuid + VARN_UUID_NAME_OFFSET, name, VARN_UUID_NAME_BYTES);
    benchmark::DoNotOptimize(uuid);
  }
}
BENCHMARK(BM_Generate_Floor);

void BM_Call_lrand48(benchmark::State &state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(lrand48());
  }
}
BENCHMARK(BM_Call_lrand48);

void BM_Call_PMPI_Wtime(benchmark::State &state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PMPI_Wtime());
  }
}
BENCHMARK(BM_Call_PMPI_Wtime);

void BM_Call_PMPI_Get_processor_name(benchmark::State &state) {
  char name[MPI_MAX_PROCESSOR_NAME];
  int length = 0;
  for (auto _ : state) {
    PMPI_Get_processor_name(name, &length);
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_Call_PMPI_Get_processor_name);

// Text form: one sprintf of the same format and values.

void BM_Sprint(benchmark::State &state) {
  const unsigned char *uuid = fresh_record();
  char text[VARN_UUID_TEXT_BYTES];
  for (auto _ : state) {
    VARN_Uuid_sprint(uuid, text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Sprint);

void BM_Sprint_Floor(benchmark::State &state) {
  const unsigned char *uuid = fresh_record();
  std::int32_t random = 0;
  double time = 0.0;
  char name[VARN_UUID_NAME_BYTES + 1] = {};
  std::memcpy(&random, uuid + VARN_UUID_RANDOM_OFFSET, sizeof random);
  std::memcpy(&time, uuid + VARN_UUID_TIME_OFFSET, sizeof time);
  std::memcpy(name, uuid + VARN_UUID_NAME_OFFSET, VARN_UUID_NAME_BYTES);
  char text[VARN_UUID_TEXT_BYTES];
  for (auto _ : state) {
    benchmark::DoNotOptimize(random);
    benchmark::DoNotOptimize(time);
    std::sprintf(text, "%d-%f-%s", static_cast<int>(random), time, name);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Sprint_Floor);

// Equality, ordering, copy and byte order each take a nanosecond or so, not
// much more than the benchmark's own loop: they are measured over a block of
// records per iteration, one call per record, with a compiler barrier after
// each call so that no variant merges the records of the block.

constexpr std::int64_t block_records = 1024;
constexpr std::size_t block_bytes = block_records * VARN_UUID_BYTES;

std::vector<unsigned char> fresh_block() {
  std::vector<unsigned char> block(block_bytes);
  VARN_Uuid_init();
  for (std::size_t i = 0; i < block_bytes; i += VARN_UUID_BYTES) {
    VARN_Uuid_generate(block.data() + i);
  }
  return block;
}

// Equality and ordering: memcmp of 32 bytes.

int memcmp32_floor(const unsigned char *a, const unsigned char *b) {
  return libc_memcmp(a, b, VARN_UUID_BYTES);
}
int memcmp32_inline(const unsigned char *a, const unsigned char *b) {
  return std::memcmp(a, b, VARN_UUID_BYTES) == 0;
}

template <int (*read)(const unsigned char *, const unsigned char *)>
void BM_ReadPairs(benchmark::State &state) {
  const std::vector<unsigned char> a = fresh_block();
  // Equal pairs, so that every byte is compared.
  const std::vector<unsigned char> b(a.begin(), a.end());
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
    for (std::size_t i = 0; i < block_bytes; i += VARN_UUID_BYTES) {
      benchmark::DoNotOptimize(read(a.data() + i, b.data() + i));
    }
  }
  state.SetItemsProcessed(state.iterations() * block_records);
}
BENCHMARK(BM_ReadPairs<VARN_Uuid_is_equal>)->Name("BM_IsEqual");
BENCHMARK(BM_ReadPairs<VARN_Uuid_compare>)->Name("BM_Compare");
BENCHMARK(BM_ReadPairs<memcmp32_floor>)->Name("BM_Memcmp32_Floor");
BENCHMARK(BM_ReadPairs<memcmp32_inline>)->Name("BM_Memcmp32_Inline");

// Copy: memcpy of 32 bytes.

void memcpy32_floor(const unsigned char *src, unsigned char *dest) {
  libc_memcpy(dest, src, VARN_UUID_BYTES);
}
void memcpy32_inline(const unsigned char *src, unsigned char *dest) {
  std::memcpy(dest, src, VARN_UUID_BYTES);
}

template <void (*copy)(const unsigned char *, unsigned char *)>
void BM_CopyRecords(benchmark::State &state) {
  const std::vector<unsigned char> src = fresh_block();
  std::vector<unsigned char> dest(block_bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(src.data());
    benchmark::DoNotOptimize(dest.data());
    for (std::size_t i = 0; i < block_bytes; i += VARN_UUID_BYTES) {
      copy(src.data() + i, dest.data() + i);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * block_records);
}
BENCHMARK(BM_CopyRecords<VARN_Uuid_copy>)->Name("BM_Copy");
BENCHMARK(BM_CopyRecords<memcpy32_floor>)->Name("BM_Memcpy32_Floor");
BENCHMARK(BM_CopyRecords<memcpy32_inline>)->Name("BM_Memcpy32_Inline");

// Byte order of a record: its work is two calls of VARN_Util_swap_bytes, the
// floor makes them directly; the inline variant reverses the two fields in
// registers, as no caller of the utility could.

void swap_bytes_floor(unsigned char *uuid) {
  VARN_Util_swap_bytes(uuid + VARN_UUID_RANDOM_OFFSET, sizeof(std::int32_t), 1);
  VARN_Util_swap_bytes(uuid + VARN_UUID_TIME_OFFSET, sizeof(double), 1);
}
void swap_bytes_inline(unsigned char *uuid) {
  std::uint32_t random = 0;
  std::uint64_t time = 0;
  std::memcpy(&random, uuid + VARN_UUID_RANDOM_OFFSET, sizeof random);
  std::memcpy(&time, uuid + VARN_UUID_TIME_OFFSET, sizeof time);
  random = __builtin_bswap32(random);
  time = __builtin_bswap64(time);
  std::memcpy(uuid + VARN_UUID_RANDOM_OFFSET, &random, sizeof random);
  std::memcpy(uuid + VARN_UUID_TIME_OFFSET, &time, sizeof time);
}

template <void (*swap)(unsigned char *)>
void BM_SwapRecords(benchmark::State &state) {
  std::vector<unsigned char> block = fresh_block();
  for (auto _ : state) {
    benchmark::DoNotOptimize(block.data());
    for (std::size_t i = 0; i < block_bytes; i += VARN_UUID_BYTES) {
      swap(block.data() + i);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * block_records);
}
BENCHMARK(BM_SwapRecords<VARN_Uuid_swap_bytes>)->Name("BM_SwapBytes");
BENCHMARK(BM_SwapRecords<swap_bytes_floor>)->Name("BM_SwapBytes_Floor");
BENCHMARK(BM_SwapRecords<swap_bytes_inline>)->Name("BM_SwapBytes_Inline");

// VARN_Util_swap_bytes in bulk: 1 MiB of elements.

constexpr std::size_t bulk_bytes = 1 << 20;

void BM_UtilSwapBytes(benchmark::State &state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto count = static_cast<std::int32_t>(bulk_bytes / width);
  std::vector<unsigned char> data(bulk_bytes, 0x5A);
  for (auto _ : state) {
    VARN_Util_swap_bytes(data.data(), width, count);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * count * width);
}
BENCHMARK(BM_UtilSwapBytes)->Arg(2)->Arg(4)->Arg(8)->Arg(3);

template <typename Word, Word (*swap)(Word)>
void BM_UtilSwapBytes_Floor(benchmark::State &state) {
  std::vector<unsigned char> data(bulk_bytes, 0x5A);
  const std::size_t count = bulk_bytes / sizeof(Word);
  for (auto _ : state) {
    unsigned char *bytes = data.data();
    for (std::size_t i = 0; i < count; ++i, bytes += sizeof(Word)) {
      Word word;
      std::memcpy(&word, bytes, sizeof word);
      word = swap(word);
      std::memcpy(bytes, &word, sizeof word);
    }
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bulk_bytes));
}
std::uint16_t bswap16(std::uint16_t v) { return __builtin_bswap16(v); }
std::uint32_t bswap32(std::uint32_t v) { return __builtin_bswap32(v); }
std::uint64_t bswap64(std::uint64_t v) { return __builtin_bswap64(v); }
BENCHMARK(BM_UtilSwapBytes_Floor<std::uint16_t, bswap16>)
    ->Name("BM_UtilSwapBytes_Floor/2");
BENCHMARK(BM_UtilSwapBytes_Floor<std::uint32_t, bswap32>)
    ->Name("BM_UtilSwapBytes_Floor/4");
BENCHMARK(BM_UtilSwapBytes_Floor<std::uint64_t, bswap64>)
    ->Name("BM_UtilSwapBytes_Floor/8");

// Peers: libuuid and Boost.Uuid.

template <void (*generate)(uuid_t)>
void BM_Peer_libuuid(benchmark::State &state) {
  uuid_t uuid;
  for (auto _ : state) {
    generate(uuid);
    benchmark::DoNotOptimize(uuid);
  }
}
BENCHMARK(BM_Peer_libuuid<uuid_generate_random>)
    ->Name("BM_Peer_libuuid_generate_random");
BENCHMARK(BM_Peer_libuuid<uuid_generate_time>)
    ->Name("BM_Peer_libuuid_generate_time");

void BM_Peer_libuuid_unparse(benchmark::State &state) {
  uuid_t uuid;
  uuid_generate_random(uuid);
  char text[37];
  for (auto _ : state) {
    uuid_unparse(uuid, text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Peer_libuuid_unparse);

template <typename Generator>
void BM_Peer_boost(benchmark::State &state) {
  Generator generate;
  for (auto _ : state) {
    benchmark::DoNotOptimize(generate());
  }
}
BENCHMARK(BM_Peer_boost<boost::uuids::random_generator>)
    ->Name("BM_Peer_boost_random_generator");
BENCHMARK(BM_Peer_boost<boost::uuids::random_generator_mt19937>)
    ->Name("BM_Peer_boost_random_generator_mt19937");

}  // namespace

// Every rank runs the benchmarks at once, and rank 0 reports: pass
// --benchmark_format=json rather than --benchmark_out, which every rank
// would write.
int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  benchmark::Initialize(&argc, argv);
  struct Silent : benchmark::BenchmarkReporter {
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &) override {}
  } silent;
  benchmark::RunSpecifiedBenchmarks(rank == 0 ? nullptr : &silent);
  benchmark::Shutdown();
  MPI_Finalize();
  return 0;
}
