/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The commands of varn-uuid. Every rank runs them alike and returns the same
// status; rank 0 alone prints.
#ifndef VARN_UUID_TOOL_COMMAND_H
#define VARN_UUID_TOOL_COMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "memory_budget.h"
#include "output.h"
#include "progress.h"
#include "record.h"
#include "wait.h"

namespace varn_uuid_tool {

// The program's name, suffix included (varn-uuid-mpich).
extern const char *const program;

// Exit statuses.
enum Status {
  succeeded = 0,     // check: and no two identifiers can be equal
  can_be_equal = 1,  // check: two can be, but none were
  equal_seen = 2,    // check: equal identifiers were made
  failed = 3,        // a bad command line on any rank, ranks given different
                     // ones, a start that failed, or too little memory
  output_lost = 4,   // the output could not be written
  timed_out = 5,     // not done within the time limit (wait.h)
};

struct Options {
  unsigned long long count = 0;  // identifiers per rank
  bool hex = false;              // make: the bytes too
  bool progress = false;         // check: progress even off a terminal
  bool json = false;             // check: the findings as JSON
  std::string output;            // the file of the report; empty for
                                 // standard output
  int timeout = 0;               // the job's time limit in seconds, or 0
};

// What main holds for the whole run and lends each command: where rank 0
// writes, the memory budget that a job which runs out of memory is ended
// by, and the time limit that every wait is held to.
struct Job {
  Output output;
  MemoryBudget memory;
  TimeLimit time_limit;
};

Status make_command(const Options &options, Job &job);
Status check_command(const Options &options, Job &job);

// Makes count identifiers on every rank, as a caller of the library does:
// VARN_Uuid_init, then VARN_Uuid_generate for each. Before anything, the
// ranks agree that they, the extra bytes that each rank needs beside them
// and what MPI maps for its peers fit in memory (job.memory), and each
// allocates its buffers with allocate_buffers; where they do not, no rank
// makes any, rank 0 says so for the command (make, check), and every rank
// returns false.
bool make_identifiers(const char *command, unsigned long long count,
                      double extra_bytes, int peers, Job &job,
                      const std::function<void()> &allocate_buffers,
                      Progress &progress, std::vector<Record> &records);

}  // namespace varn_uuid_tool

#endif
