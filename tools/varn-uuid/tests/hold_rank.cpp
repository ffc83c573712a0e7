// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// Preloaded into the ranks of a job of the program (LD_PRELOAD), holds some
// of them up, as a node that stops answering does, at a point of its run:
// where MPI_Init has returned (init), where the rank, finding out with the
// others whether the identifiers fit, reads what its address space may
// still take (room: the first getrlimit after MPI_Init), or where
// it has made its identifiers (made: the library's VARN_Uuid_finalize,
// which the program calls once they are made). It stops the rank for good
// (stop: SIGSTOP, as a hung node's processes are), or for a number of
// seconds (it sleeps).
//   VARN_UUID_HOLD=RANK[,RANK...]:POINT:HOW
// A rank is as the launcher tells it, Open MPI's or PMI's.
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool initialized = false;
bool room_read = false;

void hold(const char *point) {
  const char *rank = std::getenv("OMPI_COMM_WORLD_RANK");
  if (rank == nullptr) {
    rank = std::getenv("PMI_RANK");
  }
  const char *held = std::getenv("VARN_UUID_HOLD");
  if (rank == nullptr || held == nullptr) {
    return;
  }
  char held_ranks[64] = "";
  char held_point[16] = "";
  char how[16] = "";
  if (std::sscanf(held, "%63[^:]:%15[^:]:%15s", held_ranks, held_point, how) !=
          3 ||
      std::strcmp(point, held_point) != 0) {
    return;
  }
  bool named = false;
  for (char *word = std::strtok(held_ranks, ","); word != nullptr;
       word = std::strtok(nullptr, ",")) {
    named = named || std::strcmp(rank, word) == 0;
  }
  if (!named) {
    return;
  }
  if (std::strcmp(how, "stop") == 0) {
    std::raise(SIGSTOP);
  } else {
    sleep(static_cast<unsigned>(std::atoi(how)));
  }
}

template <typename Function>
Function next(const char *name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int MPI_Init(int *argc, char ***argv) {
  const int error = next<int (*)(int *, char ***)>("MPI_Init")(argc, argv);
  initialized = true;
  hold("init");
  return error;
}

int getrlimit(int resource, void *limit) {
  const int error = next<int (*)(int, void *)>("getrlimit")(resource, limit);
  if (initialized && !room_read) {
    room_read = true;
    hold("room");
  }
  return error;
}

void VARN_Uuid_finalize(void) {
  next<void (*)()>("VARN_Uuid_finalize")();
  hold("made");
}
}
