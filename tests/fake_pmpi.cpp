#include "fake_pmpi.h"

#include <mpi.h>

#include <algorithm>

namespace fake_pmpi {
namespace {

Script current;
int wtime_count = 0;
int processor_name_count = 0;

}  // namespace

void play(const Script &script) {
  current = script;
  wtime_count = 0;
  processor_name_count = 0;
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

}  // namespace fake_pmpi

extern "C" {

double PMPI_Wtime(void) {
  ++fake_pmpi::wtime_count;
  return fake_pmpi::current.time;
}

int PMPI_Get_processor_name(char *name, int *resultlen) {
  const fake_pmpi::Script &script = fake_pmpi::current;
  ++fake_pmpi::processor_name_count;
  const std::size_t written =
      std::min<std::size_t>(script.name.size(), MPI_MAX_PROCESSOR_NAME);
  std::copy_n(script.name.data(), written, name);
  if (script.sets_length) {
    *resultlen = script.length;
  }
  return script.result;
}
}
