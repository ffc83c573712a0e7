/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Every wait of the program for the other ranks, for a collective or a
// message to complete: as long as it takes, or, where the job has a time
// limit (--timeout), until the time is up. Then rank 0 asks every other rank
// whether it is there, names those that do not answer, stopped, hung or cut
// off, with their hosts, and ends the whole job with status timed_out; a
// rank that rank 0 has not asked by a little after the time names rank 0
// instead. The asking and the answers are messages of tags 32001 and 32002
// on MPI_COMM_WORLD, which no other message of the program takes.
#ifndef VARN_UUID_TOOL_WAIT_H
#define VARN_UUID_TOOL_WAIT_H

#include <mpi.h>

#include <chrono>
#include <string>
#include <vector>

namespace varn_uuid_tool {

struct Job;

// Waits until every one of count requests has completed, for a step of the
// job that the message names if the time runs out first, as "rank 0 was
// STEP" ("gathering the ranks' reports").
void wait_for(Job &job, MPI_Request *requests, int count, const char *step);

// Ends the whole job with status (MPI_Abort), once what this rank wrote to
// standard error has had a moment to reach the launcher: MPICH's ends every
// rank at once, often before it has passed on what this one wrote.
[[noreturn]] void abort_job(int status);

// A host's name, as MPI_Get_processor_name gives it.
struct HostName {
  char text[MPI_MAX_PROCESSOR_NAME];
};

HostName own_host_name();

// SECONDS of --timeout: digits alone, from 1 to 2147483647. What is wrong
// with text, or nullptr where seconds holds it.
const char *seconds_error(const char *text, int &seconds);

// The job's time limit, which main holds for the whole run in Job, and the
// hosts that a rank can name.
class TimeLimit {
 public:
  // After MPI_Init: seconds from now on, or none where seconds is 0. Each
  // rank takes its own command line's until the ranks agree on one, which
  // then gives them all the same.
  void start(int seconds);
  bool set() const { return seconds_ > 0; }

  // The hosts of ranks 0 to hosts.size() - 1, as the ranks agreeing on the
  // command line tell them: on rank 0 every rank's, on the others rank 0's.
  void know_hosts(std::vector<HostName> hosts);

  // wait_for's wait.
  void wait(MPI_Request *requests, int count, const char *step);

  // Before MPI_Finalize, on every rank: it waits to be asked no more.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;

  [[noreturn]] void end_on_rank_0(const char *step);
  [[noreturn]] void end_for_rank_0(const char *step) const;
  [[noreturn]] void end(const std::string &message) const;

  int seconds_ = 0;
  Clock::time_point deadline_{};
  int rank_ = 0;
  int size_ = 1;
  std::vector<HostName> hosts_;
  // On a rank other than 0: rank 0's question, once its time is up, and
  // this rank's answer.
  int question_ = 0;
  int answer_ = 0;
  MPI_Request asked_ = MPI_REQUEST_NULL;
  MPI_Request answered_ = MPI_REQUEST_NULL;
  bool was_asked_ = false;
  Clock::time_point asked_at_{};
};

}  // namespace varn_uuid_tool

#endif
