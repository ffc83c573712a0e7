// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// varn-uuid: makes identifiers in an MPI job, and checks the job's hosts for
// the ways in which two of them can be equal. Before anything else, the
// ranks agree on one command line for the whole job: each rank reads its
// own, and they go on only where all of them read the same, so that from
// then on all of them decide alike; rank 0 alone speaks.
#include <mpi.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "count.h"
#include "launch.h"
#include "output.h"
#include "text.h"
#include "wait.h"

namespace varn_uuid_tool {

const char *const program = VARN_UUID_PROGRAM;

}  // namespace varn_uuid_tool

namespace {

using varn_uuid_tool::count_error;
using varn_uuid_tool::escaped;
using varn_uuid_tool::HostName;
using varn_uuid_tool::Job;
using varn_uuid_tool::Options;
using varn_uuid_tool::program;
using varn_uuid_tool::ranges;
using varn_uuid_tool::seconds_error;
using varn_uuid_tool::Status;
using varn_uuid_tool::wait_for;

enum class Command { help, version, make, check };

struct CommandLine {
  Command command = Command::help;
  Options options;
  std::string error;  // the message of what is wrong; empty when nothing is
};

void print_help(varn_uuid_tool::Output &output) {
  output.print(R"(Usage: mpiexec -n RANKS %s COMMAND [OPTIONS]
Makes identifiers on every rank of an MPI job, or checks whether two of them
can be equal on the job's hosts.

Commands:
  make [-n K] [--hex] [--output FILE] [--timeout SECONDS]
                             each rank makes K identifiers (1); rank 0 prints
                             them in rank order: rank, text form and, with
                             --hex, the 32 bytes
  check [-n K] [--progress] [--json] [--output FILE] [--timeout SECONDS]
                             each rank makes K identifiers (1000); rank 0
                             reports what they share across ranks, counts the
                             equal ones and says what to do; --progress shows
                             the progress even where standard error is not a
                             terminal, as under mpiexec; --json writes the
                             findings, verdict and status as one JSON object
  --output FILE              for make and check: rank 0 writes to FILE itself,
                             which it creates or empties before any identifier
                             is made, in place of standard output, and knows
                             whether all of it got there, whatever the
                             launcher does with standard output
  --timeout SECONDS          for make and check: a job not done within SECONDS
                             ends with status 5, and rank 0 names the ranks
                             that did not answer, and their hosts
  --help                     this text
  --version                  the version, and MPI's

Every rank must be given the same command line, each option at most once.

Exit status: 0 done, and for check no two identifiers can be equal; 1 two can
be equal, but none were; 2 equal identifiers were made; 3 a bad command line
on any rank, ranks given different ones, a launch that did not join its
processes into one job or whose MPI could not start, or too little memory; 4
the output could not be written; 5 not done within --timeout SECONDS. See
varn-uuid(1).
)",
               program);
}

void print_version(varn_uuid_tool::Output &output) {
  char mpi[MPI_MAX_LIBRARY_VERSION_STRING];
  int length = 0;
  MPI_Get_library_version(mpi, &length);
  // Its first line, each run of blanks one space (MPICH's hold a tab).
  mpi[std::strcspn(mpi, "\n")] = '\0';
  std::string line;
  for (const char *c = mpi; *c != '\0'; ++c) {
    if (std::isblank(static_cast<unsigned char>(*c)) == 0) {
      line += *c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  output.print("%s %d.%d.%d\nMPI: %s\n", program, VARN_UUID_VERSION_MAJOR,
               VARN_UUID_VERSION_MINOR, VARN_UUID_VERSION_PATCH, line.c_str());
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text += part;
  }
  return text;
}

// A command line's words as they are read: each option once, after a
// command that takes it. Each word that a message repeats is escaped, as a
// host name is, so that none reaches a terminal as a control sequence.
CommandLine parse_words(int argc, char **argv) {
  CommandLine line;
  if (argc < 2) {
    line.error = "no command given: make or check";
    return line;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "--version") {
    line.command = command == "--version" ? Command::version : Command::help;
    if (argc > 2) {
      line.error = joined(
          {command, " takes nothing after it: '", escaped(argv[2]), "'"});
    }
    return line;
  }
  if (command == "make") {
    line.command = Command::make;
    line.options.count = 1;
  } else if (command == "check") {
    line.command = Command::check;
    line.options.count = 1000;
  } else {
    line.error =
        joined({"unknown command '", escaped(command), "': make or check"});
    return line;
  }
  // Whether --help, -n and --output were given; the flags tell for
  // themselves.
  bool help = false;
  bool count = false;
  bool output = false;
  bool timeout = false;
  for (int i = 2; i < argc && line.error.empty(); ++i) {
    const std::string arg = argv[i];
    // Takes the option, given before where seen is true: false, and the
    // line's error, where it was.
    const auto once = [&](const char *option, bool &seen) {
      if (seen) {
        line.error = joined({command, ": ", option, " given twice"});
      }
      seen = true;
      return line.error.empty();
    };
    if (arg == "--help" || arg == "-h") {
      once("--help", help);
    } else if (arg.rfind("-n", 0) == 0) {
      const char *value =
          arg == "-n" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 2;
      if (once("-n", count)) {
        if (value == nullptr) {
          line.error = joined({command, ": -n needs a number of identifiers"});
        } else if (const char *error = count_error(value, line.options.count)) {
          line.error = joined({command, ": -n ", escaped(value), ": ", error});
        }
      }
    } else if (arg == "--hex" && line.command == Command::make) {
      once("--hex", line.options.hex);
    } else if (arg == "--progress" && line.command == Command::check) {
      once("--progress", line.options.progress);
    } else if (arg == "--json" && line.command == Command::check) {
      once("--json", line.options.json);
    } else if (arg == "--output") {
      if (once("--output", output)) {
        if (i + 1 == argc) {
          line.error = joined({command, ": --output needs a file name"});
        } else {
          line.options.output = argv[++i];
        }
      }
    } else if (arg == "--timeout") {
      if (once("--timeout", timeout)) {
        if (i + 1 == argc) {
          line.error =
              joined({command, ": --timeout needs a number of seconds"});
        } else if (const char *error =
                       seconds_error(argv[i + 1], line.options.timeout)) {
          line.error = joined(
              {command, ": --timeout ", escaped(argv[i + 1]), ": ", error});
        }
        ++i;
      }
    } else {
      line.error = joined({command, ": unknown option '", escaped(arg), "'"});
    }
  }
  if (help && line.error.empty()) {
    line.command = Command::help;
  }
  return line;
}

CommandLine parse(int argc, char **argv) {
  CommandLine line = parse_words(argc, argv);
  if (!line.error.empty()) {
    line.error = joined({line.error, " (see ", program, " --help)"});
  }
  return line;
}

// What a command line asks for, in a form of one size on every rank: the
// command and, for make and check, its options; of the file of --output, the
// length, as the name itself is compared apart.
struct Asked {
  int command;
  int hex;
  int progress;
  int json;
  int timeout;
  unsigned long long count;
  unsigned long long output_length;
};

Asked asked_of(const CommandLine &line) {
  Asked asked{};
  asked.command = static_cast<int>(line.command);
  if (line.command == Command::make || line.command == Command::check) {
    asked.hex = line.options.hex ? 1 : 0;
    asked.progress = line.options.progress ? 1 : 0;
    asked.json = line.options.json ? 1 : 0;
    asked.timeout = line.options.timeout;
    asked.count = line.options.count;
    asked.output_length = line.options.output.size();
  }
  return asked;
}

bool same(const Asked &a, const Asked &b) {
  return a.command == b.command && a.hex == b.hex && a.progress == b.progress &&
         a.json == b.json && a.timeout == b.timeout && a.count == b.count &&
         a.output_length == b.output_length;
}

// What a rank's line is beside rank 0's.
enum Agreement { agrees = 0, differs = 1, bad = 2 };

constexpr const char *agreeing = "agreeing on the command line";

// The ranks agreeing on the command line: count of type from root to all.
void broadcast(Job &job, void *data, int count, MPI_Datatype type, int root) {
  MPI_Request request = MPI_REQUEST_NULL;
  MPI_Ibcast(data, count, type, root, MPI_COMM_WORLD, &request);
  wait_for(job, &request, 1, agreeing);
}

// The job's command line, from every rank's own, which each rank has
// parsed: rank 0's, where no rank's holds an error and every rank's asks
// for what rank 0's does. Where one does not, the line returned holds an
// error on every rank, and on rank 0 the message that it prints: rank 0's
// own error, else that of the first rank whose line is bad, else which ranks
// were given lines that differ from rank 0's. Every rank takes the same
// steps, whatever it was given, so that none is left waiting for the others.
// Each rank tells its host on the way, rank 0 to all and the others to rank
// 0, for the time limit to name ranks by (wait.h).
CommandLine job_line(CommandLine line, int rank, int size, Job &job) {
  const Asked mine = asked_of(line);
  const HostName own = varn_uuid_tool::own_host_name();
  struct {
    Asked asked;
    HostName host;
  } first{mine, own};
  broadcast(job, &first, sizeof first, MPI_BYTE, 0);
  // Rank 0's file of --output, where it names one, to compare whole.
  std::string first_output = line.options.output;
  if (first.asked.output_length > 0) {
    first_output.resize(first.asked.output_length);
    broadcast(job, first_output.data(),
              static_cast<int>(first.asked.output_length), MPI_CHAR, 0);
  }
  struct Word {
    int agreement;
    HostName host;
  } word{!line.error.empty() ? bad
         : same(mine, first.asked) && line.options.output == first_output
             ? agrees
             : differs,
         own};
  std::vector<Word> words(rank == 0 ? static_cast<std::size_t>(size) : 0);
  MPI_Request request = MPI_REQUEST_NULL;
  MPI_Igather(&word, sizeof word, MPI_BYTE, words.data(), sizeof word, MPI_BYTE,
              0, MPI_COMM_WORLD, &request);
  wait_for(job, &request, 1, agreeing);
  if (job.time_limit.set()) {
    std::vector<HostName> hosts(rank == 0 ? words.size() : 1, first.host);
    for (std::size_t other = 0; other < words.size(); ++other) {
      hosts[other] = words[other].host;
    }
    job.time_limit.know_hosts(std::move(hosts));
  }

  // On rank 0: the first rank whose line is bad, or size if none is, and
  // the ranks whose lines differ from its own.
  int bad_rank = size;
  std::set<int> different;
  for (int other = 0; other < static_cast<int>(words.size()); ++other) {
    const int agreement = words[static_cast<std::size_t>(other)].agreement;
    if (agreement == bad && bad_rank == size) {
      bad_rank = other;
    } else if (agreement == differs) {
      different.insert(other);
    }
  }
  int outcome[2] = {bad_rank, different.empty() ? 0 : 1};
  broadcast(job, outcome, 2, MPI_INT, 0);
  bad_rank = outcome[0];
  if (bad_rank == size && outcome[1] == 0) {
    return line;
  }
  if (bad_rank > 0 && bad_rank < size) {
    // That rank's message, to rank 0, which names the rank.
    int length = static_cast<int>(line.error.size());
    broadcast(job, &length, 1, MPI_INT, bad_rank);
    std::string error(static_cast<std::size_t>(length), ' ');
    if (rank == bad_rank) {
      error = line.error;
    }
    broadcast(job, error.data(), length, MPI_CHAR, bad_rank);
    line.error = joined({"rank ", std::to_string(bad_rank), ": ", error});
  } else if (bad_rank == size) {
    const bool one = different.size() == 1;
    line.error = joined({"the ranks were given different command lines: ",
                         one ? "rank " : "ranks ", ranges(different),
                         one ? " differs" : " differ", " from rank 0"});
  } else if (rank != 0) {
    line.error = "rank 0's command line is bad";  // which rank 0 says
  }
  return line;
}

// The largest count of processes that the variables NAMES hold, with the
// variable that holds it in told; -1 where none of them is set.
long largest_count(std::initializer_list<const char *> names,
                   std::string &told) {
  long largest = -1;
  for (const char *name : names) {
    const char *value = std::getenv(name);
    if (value == nullptr) {
      continue;
    }
    const long count = std::max(0L, std::strtol(value, nullptr, 10));
    if (count > largest) {
      largest = count;
      told = joined({name, "=", value});
    }
  }
  return largest;
}

// How many processes the launcher started, as it tells each of them: in its
// own words (Open MPI's, or PMI's, which MPICH's and others speak), or else in
// Slurm's; -1 where none says. A launcher's word goes before Slurm's, as a
// job of one rank may be run on purpose within an allocation of more tasks.
long launched_processes(std::string &told) {
  const long launched =
      largest_count({"OMPI_COMM_WORLD_SIZE", "PMI_SIZE"}, told);
  return launched >= 0
             ? launched
             : largest_count({"SLURM_STEP_NUM_TASKS", "SLURM_NTASKS"}, told);
}

// Whether rank 0 could open where it writes: the file of --output, which it
// opens before any identifier is made, as every rank learns, or standard
// output.
bool output_opened(const CommandLine &line, int rank,
                   varn_uuid_tool::Job &job) {
  int opened = 1;
  if (rank == 0) {
    opened = job.output.open(line.options.output,
                             line.command == Command::make ? "make" : "check")
                 ? 1
                 : 0;
  }
  if (!line.options.output.empty()) {
    broadcast(job, &opened, 1, MPI_INT, 0);
  }
  return opened == 1;
}

}  // namespace

int main(int argc, char **argv) {
  varn_uuid_tool::Job job;
  varn_uuid_tool::hold_output();
  varn_uuid_tool::check_launch();
  MPI_Init(&argc, &argv);
  varn_uuid_tool::mpi_started();
  varn_uuid_tool::ignore_broken_pipes();
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  // An allocation that fails, from here on, where the ranks do not meet to
  // agree on it ends the whole job (memory_budget.h), in the step it came in.
  const char *step = "while reading the command line";
  Status status = varn_uuid_tool::succeeded;
  try {
    CommandLine own = parse(argc, argv);
    // Until the ranks agree on one line, each waits for the others within
    // its own line's time limit.
    job.time_limit.start(own.error.empty() ? own.options.timeout : 0);
    CommandLine line = job_line(std::move(own), rank, size, job);
    // A rank that is a job of its own where its launcher started more (the
    // launcher of another MPI, or a launch that does not join the processes)
    // would check its own identifiers alone and find them distinct.
    std::string told;
    const long launched = launched_processes(told);
    if (line.error.empty() && size == 1 && launched > 1 &&
        (line.command == Command::make || line.command == Command::check)) {
      line.error =
          joined({"this process is a job of 1 rank, but its launcher started ",
                  std::to_string(launched), " (", told,
                  "): launch it with the mpiexec of the MPI it is built with"});
    }
    step = "while opening the output";
    if (!line.error.empty()) {
      if (rank == 0) {
        std::fprintf(stderr, "%s: %s\n", program, line.error.c_str());
      }
      status = varn_uuid_tool::failed;
    } else if (!output_opened(line, rank, job)) {
      status = varn_uuid_tool::output_lost;
    } else if (line.command == Command::help) {
      if (rank == 0) {
        print_help(job.output);
      }
    } else if (line.command == Command::version) {
      if (rank == 0) {
        print_version(job.output);
      }
    } else if (line.command == Command::make) {
      step = "while making identifiers";
      status = varn_uuid_tool::make_command(line.options, job);
    } else {
      step = "while checking identifiers";
      status = varn_uuid_tool::check_command(line.options, job);
    }
    // Rank 0's status is the job's: the other ranks learn from it whether
    // what it wrote got out.
    step = "while writing the output";
    if (rank == 0 && !job.output.written()) {
      status = varn_uuid_tool::output_lost;
    }
  } catch (const std::bad_alloc &) {
    job.memory.out_of_memory(step);
  }
  // It reaches them as the largest of rank 0's and the others' 0, not by a
  // broadcast, which could end on rank 0 before another rank came to it:
  // where this ends on any rank, every rank is here, and none waits in
  // MPI_Finalize, which has no time limit, for one that is not.
  const int own_status = rank == 0 ? status : 0;
  int job_status = 0;
  MPI_Request request = MPI_REQUEST_NULL;
  MPI_Iallreduce(&own_status, &job_status, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD,
                 &request);
  wait_for(job, &request, 1, "agreeing on the job's status");
  job.time_limit.stop();
  MPI_Finalize();
  return job_status;
}
