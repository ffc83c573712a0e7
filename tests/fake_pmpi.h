/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// A test double of the two MPI calls that generation makes, scripted by the
// test so that it can give what no real host gives: long or empty names,
// failing calls, lengths out of range, chosen times. It also notes what it
// saw at each call, so that tests can tell the order of the making.
#ifndef VARN_TESTS_FAKE_PMPI_H
#define VARN_TESTS_FAKE_PMPI_H

#include <array>
#include <string>

namespace fake_pmpi {

struct Script {
  double time = 0.0;
  std::string name;         // bytes written into the caller's buffer
  int length = 0;           // length reported to the caller
  bool sets_length = true;  // false: the length is left as the caller had it
  int result = 0;           // MPI_SUCCESS
};

// Every call after this one follows the script; the call counts and what the
// calls saw restart.
void play(const Script &script);

// The script that a plain host gives: a name and its true length.
Script host(const std::string &name, double time = 1.0);

int wtime_calls();
int processor_name_calls();

// The 48-bit state of the process-wide drand48 generator, read without
// changing it.
using GeneratorState = std::array<unsigned short, 3>;
GeneratorState generator_state();

// What the double saw at the last call of one of the two functions.
struct Seen {
  int order = 0;  // 1 for the first call of either function since play()
  GeneratorState generator{};
  bool name_buffer_clear = false;  // all MPI_MAX_PROCESSOR_NAME bytes zero
};

Seen wtime_seen();
Seen processor_name_seen();

}  // namespace fake_pmpi

#endif
