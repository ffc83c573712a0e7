// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "fake_pmpi.h"

#include <mpi.h>

#include <algorithm>
#include <cstdlib>

namespace fake_pmpi {
namespace {

// Defines the two PMPI functions so that they answer from the script last given to play(). Each
// call counts itself and notes its place among the calls and the drand48 state at that moment, for
// tests to read back afterwards. All of it is process-wide state without a lock, so calls must
// come from one thread at a time.
Script current;
int wtime_count = 0;
int processor_name_count = 0;
int call_count = 0;
Seen at_wtime;
Seen at_processor_name;

Seen seen_now() {
  Seen seen;
  seen.order = ++call_count;
  seen.generator = generator_state();
  return seen;
}

}  // namespace

void play(const Script &script) {
  current = script;
  wtime_count = 0;
  processor_name_count = 0;
  call_count = 0;
  at_wtime = Seen{};
  at_processor_name = Seen{};
}

Script host(const std::string &name, double time) {
  Script script;
  script.time = time;
  script.name = name;
  script.length = static_cast<int>(name.size());
  return script;
}

int wtime_calls() { return wtime_count; }
int processor_name_calls() { return processor_name_count; }

// seed48 sets a state and gives back the one it replaced: put that back.
GeneratorState generator_state() {
  unsigned short probe[3] = {0, 0, 0};
  // The pointer leads to a buffer inside the C library that the next seed48 overwrites, so the
  // three words are copied out before the state is put back.
  const unsigned short *replaced = seed48(probe);
  GeneratorState state = {replaced[0], replaced[1], replaced[2]};
  seed48(state.data());
  return state;
}

Seen wtime_seen() { return at_wtime; }
Seen processor_name_seen() { return at_processor_name; }

}  // namespace fake_pmpi

extern "C" {

double PMPI_Wtime(void) {
  ++fake_pmpi::wtime_count;
  fake_pmpi::at_wtime = fake_pmpi::seen_now();
  return fake_pmpi::current.time;
}

int PMPI_Get_processor_name(char *name, int *resultlen) {
  const fake_pmpi::Script &script = fake_pmpi::current;
  ++fake_pmpi::processor_name_count;
  fake_pmpi::at_processor_name = fake_pmpi::seen_now();
  // Comes after the assignment above, which resets this flag, and before the copy below, which
  // fills the buffer.
  fake_pmpi::at_processor_name.name_buffer_clear = std::all_of(
      name, name + MPI_MAX_PROCESSOR_NAME, [](char byte) { return byte == 0; });
  // A name longer than the buffer is cut to fit, and no terminating zero is added.
  const std::size_t written =
      std::min<std::size_t>(script.name.size(), MPI_MAX_PROCESSOR_NAME);
  std::copy_n(script.name.data(), written, name);
  if (script.sets_length) {
    *resultlen = script.length;
  }
  return script.result;
}
}
