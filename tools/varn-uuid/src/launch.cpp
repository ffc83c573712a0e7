// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "launch.h"

#include <fcntl.h>
#include <mpi.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "command.h"

namespace varn_uuid_tool {

namespace {

// What each MPI's launchers tell its ranks, and so what a launcher of the
// other MPI's tells them. Open MPI's ranks join by PMIx, which its mpiexec
// and srun --mpi=pmix serve; MPICH's by PMI, which its mpiexec (Hydra) and
// srun --mpi=pmi2 serve. HYDI_CONTROL_FD and MPI_LOCALNRANKS are Hydra's
// alone (the first where it starts the ranks itself, the second under
// Slurm too), and OMPI_COMM_WORLD_SIZE that of Open MPI's mpiexec alone.
#if defined(OMPI_MAJOR_VERSION)
const char *const mpi = "Open MPI";
const std::initializer_list<const char *> own_words = {"OMPI_COMM_WORLD_SIZE",
                                                       "PMIX_RANK"};
const std::initializer_list<const char *> other_words = {
    "HYDI_CONTROL_FD", "MPI_LOCALNRANKS", "PMI_RANK", "PMI_FD"};
const char *const own_launchers =
    "Open MPI's mpiexec (mpiexec.openmpi), or srun --mpi=pmix";
#else
const char *const mpi = "MPICH";
const std::initializer_list<const char *> own_words = {"PMI_RANK", "PMI_FD",
                                                       "PMI_SIZE"};
const std::initializer_list<const char *> other_words = {
    "OMPI_COMM_WORLD_SIZE"};
const char *const own_launchers =
    "MPICH's mpiexec (mpiexec.mpich), or srun --mpi=pmi2";
#endif

// The first of NAMES that is set, as NAME=VALUE; empty where none is.
std::string first_set(std::initializer_list<const char *> names) {
  for (const char *name : names) {
    if (const char *value = std::getenv(name)) {
      return std::string(name) + "=" + value;
    }
  }
  return {};
}

// The child's end of the pipe by which it tells that MPI has started; -1 in a
// process that no other watches over.
int started_fd = -1;
pid_t child = -1;

extern "C" void pass_on(int signal) { kill(child, signal); }

// The parent: waits for the child, passing on the signals that end a job,
// and ends as it did; where it ended before MPI had started, with status 3.
[[noreturn]] void watch(int started) {
  struct sigaction action = {};
  action.sa_handler = pass_on;
  sigemptyset(&action.sa_mask);
  for (const int signal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2}) {
    sigaction(signal, &action, nullptr);
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  char byte = 0;
  const bool mpi_did_start = read(started, &byte, 1) == 1;
  if (WIFSIGNALED(status)) {
    // As the child did, but without a second core dump.
    const int signal = WTERMSIG(status);
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::signal(signal, SIG_DFL);
    kill(getpid(), signal);
    std::_Exit(128 + signal);
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
  if (mpi_did_start) {
    std::_Exit(code);
  }
  // Each process says so, as the launcher may end the others before the
  // first has spoken.
  if (std::getenv("SLURM_STEP_ID") != nullptr) {
    const std::string pmi = first_set({"PMI_FD"});
    const std::string pmix = first_set({"PMIX_RANK"});
    const std::string with = !pmi.empty()    ? "PMI (" + pmi + ")"
                             : !pmix.empty() ? "PMIx (" + pmix + ")"
                                             : "no PMI";
    std::fprintf(stderr,
                 "%s: MPI could not start: MPI_Init ended the process with "
                 "status %d, under srun with %s: launch it with %s\n",
                 program, code, with.c_str(), own_launchers);
  } else {
    std::fprintf(stderr,
                 "%s: MPI could not start: MPI_Init ended the process with "
                 "status %d, as %s's message says\n",
                 program, code, mpi);
  }
  std::_Exit(failed);
}

// Another MPI's launcher, as its word NAME=VALUE; empty where none is seen.
std::string other_launcher() {
#if defined(OMPI_MAJOR_VERSION)
  // PMI's words under srun are those of srun --mpi=pmi2, which an Open MPI
  // built with Slurm's PMI joins: MPI_Init says whether this one does.
  if (std::getenv("SLURM_STEP_ID") != nullptr &&
      std::getenv("HYDI_CONTROL_FD") == nullptr &&
      std::getenv("MPI_LOCALNRANKS") == nullptr) {
    return {};
  }
#endif
  return first_set(other_words);
}

}  // namespace

void check_launch() {
  if (!first_set(own_words).empty()) {
    return;  // this MPI's own launcher
  }
  const std::string told = other_launcher();
  if (!told.empty()) {
    std::fprintf(stderr,
                 "%s: this process was started by another MPI's launcher "
                 "(%s), whose ranks %s's MPI_Init does not join into one "
                 "job: launch it with %s\n",
                 program, told.c_str(), mpi, own_launchers);
    std::exit(failed);
  }
  int started[2];
  if (pipe2(started, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;  // then MPI_Init's status stands
  }
  const pid_t parent = getpid();
  child = fork();
  if (child == -1) {
    close(started[0]);
    close(started[1]);
    return;
  }
  if (child != 0) {
    close(started[1]);
    watch(started[0]);
  }
  close(started[0]);
  started_fd = started[1];
#ifdef __linux__
  // Ended with the parent, as by a signal that cannot be passed on.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) {
    std::_Exit(failed);
  }
#endif
}

void mpi_started() {
  if (started_fd != -1) {
    const char byte = 1;
    if (write(started_fd, &byte, 1) != 1) {
      std::_Exit(failed);  // the parent would take the status for MPI_Init's
    }
    close(started_fd);
    started_fd = -1;
  }
}

}  // namespace varn_uuid_tool
