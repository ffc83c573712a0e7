// Each operation beside its floor: the least work that it must do, written
// by hand in this binary. Peers a user might pick instead are measured in the
// same run. The floors call libc and MPI out of line, as the module does; the
// "inline" variants show what the compiler makes of them at a fixed size.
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
    std::memcpy(uuid, &random, sizeof random);
    std::memcpy(uuid + 4, &time, sizeof time);
    std::memcpy(uuid + 12, name, VARN_UUID_NAME_BYTES);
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
  std::memcpy(&random, uuid, sizeof random);
  std::memcpy(&time, uuid + 4, sizeof time);
  std::memcpy(name, uuid + 12, VARN_UUID_NAME_BYTES);
  char text[VARN_UUID_TEXT_BYTES];
  for (auto _ : state) {
    benchmark::DoNotOptimize(random);
    benchmark::DoNotOptimize(time);
    std::sprintf(text, "%d-%f-%s", static_cast<int>(random), time, name);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Sprint_Floor);

// Equality, ordering and copy: memcmp and memcpy of 32 bytes.

struct Pair {
  VARN_Uuid a;
  VARN_Uuid b;
};

Pair equal_pair() {
  Pair pair{};
  std::memcpy(pair.a, fresh_record(), VARN_UUID_BYTES);
  std::memcpy(pair.b, pair.a, VARN_UUID_BYTES);
  return pair;  // equal: every byte is read
}

int memcmp32_floor(const unsigned char *a, const unsigned char *b) {
  return libc_memcmp(a, b, VARN_UUID_BYTES);
}
int memcmp32_inline(const unsigned char *a, const unsigned char *b) {
  return std::memcmp(a, b, VARN_UUID_BYTES) == 0;
}

template <int (*read)(const unsigned char *, const unsigned char *)>
void BM_ReadPair(benchmark::State &state) {
  Pair pair = equal_pair();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pair);
    benchmark::DoNotOptimize(read(pair.a, pair.b));
  }
}
BENCHMARK(BM_ReadPair<VARN_Uuid_is_equal>)->Name("BM_IsEqual");
BENCHMARK(BM_ReadPair<VARN_Uuid_compare>)->Name("BM_Compare");
BENCHMARK(BM_ReadPair<memcmp32_floor>)->Name("BM_Memcmp32_Floor");
BENCHMARK(BM_ReadPair<memcmp32_inline>)->Name("BM_Memcmp32_Inline");

void memcpy32_floor(const unsigned char *src, unsigned char *dest) {
  libc_memcpy(dest, src, VARN_UUID_BYTES);
}
void memcpy32_inline(const unsigned char *src, unsigned char *dest) {
  std::memcpy(dest, src, VARN_UUID_BYTES);
}

template <void (*copy)(const unsigned char *, unsigned char *)>
void BM_CopyPair(benchmark::State &state) {
  Pair pair = equal_pair();
  for (auto _ : state) {
    copy(pair.a, pair.b);
    benchmark::DoNotOptimize(pair);
  }
}
BENCHMARK(BM_CopyPair<VARN_Uuid_copy>)->Name("BM_Copy");
BENCHMARK(BM_CopyPair<memcpy32_floor>)->Name("BM_Memcpy32_Floor");
BENCHMARK(BM_CopyPair<memcpy32_inline>)->Name("BM_Memcpy32_Inline");

// Byte order of a record: two byte swaps in place.

void BM_SwapBytes(benchmark::State &state) {
  VARN_Uuid uuid;
  std::memcpy(uuid, fresh_record(), VARN_UUID_BYTES);
  for (auto _ : state) {
    VARN_Uuid_swap_bytes(uuid);
    benchmark::DoNotOptimize(uuid);
  }
}
BENCHMARK(BM_SwapBytes);

void BM_SwapBytes_Floor(benchmark::State &state) {
  VARN_Uuid uuid;
  std::memcpy(uuid, fresh_record(), VARN_UUID_BYTES);
  for (auto _ : state) {
    std::uint32_t random = 0;
    std::uint64_t time = 0;
    std::memcpy(&random, uuid, sizeof random);
    std::memcpy(&time, uuid + 4, sizeof time);
    random = __builtin_bswap32(random);
    time = __builtin_bswap64(time);
    std::memcpy(uuid, &random, sizeof random);
    std::memcpy(uuid + 4, &time, sizeof time);
    benchmark::DoNotOptimize(uuid);
  }
}
BENCHMARK(BM_SwapBytes_Floor);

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
