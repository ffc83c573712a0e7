// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// varn-uuid: makes identifiers in an MPI job, and checks the job's hosts for
// the ways in which two of them can be equal. Every rank reads the same
// command line, so all of them decide alike without a word between them;
// rank 0 alone speaks.
#include <mpi.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "command.h"

namespace varn_uuid_tool {

const char *const program = VARN_UUID_PROGRAM;

}  // namespace varn_uuid_tool

namespace {

using varn_uuid_tool::Options;
using varn_uuid_tool::program;
using varn_uuid_tool::Status;

enum class Command { help, version, make, check };

// error outranks command: a line that fails to parse still holds the command set so far, help at
// first, so main has to look at error before command.
struct CommandLine {
  Command command = Command::help;
  Options options;
  std::string error;  // what is wrong with it; empty when nothing is
};

// The text is a printf format: program fills its one %s, and a literal percent sign added to it
// would have to be doubled.
void print_help() {
  std::printf(R"(Usage: mpiexec -n RANKS %s COMMAND [OPTIONS]
Makes identifiers on every rank of an MPI job, or checks whether two of them
can be equal on the job's hosts.

Commands:
  make [-n K] [--hex]        each rank makes K identifiers (1); rank 0 prints
                             them in rank order: rank, text form and, with
                             --hex, the 32 bytes
  check [-n K] [--progress]  each rank makes K identifiers (1000); rank 0
                             reports what they share across ranks, counts the
                             equal ones and says what to do; --progress shows
                             the progress even where standard error is not a
                             terminal, as under mpiexec
  --help                     this text
  --version                  the version, and MPI's

Exit status: 0 done, and for check no two identifiers can be equal; 1 two can
be equal, but none were; 2 equal identifiers were made; 3 a bad command line,
or too little memory. See varn-uuid(1).
)",
              program);
}

void print_version() {
  char mpi[MPI_MAX_LIBRARY_VERSION_STRING];
  int length = 0;
  MPI_Get_library_version(mpi, &length);
  // Its first line, each run of blanks one space (MPICH's hold a tab).
  mpi[std::strcspn(mpi, "\n")] = '\0';
  std::string line;
  for (const char *c = mpi; *c != '\0'; ++c) {
    // The cast keeps negative chars out of isblank, for which they are undefined. A run of blanks
    // adds one space and a leading run none, so A, tab, tab, B reads "A B".
    if (std::isblank(static_cast<unsigned char>(*c)) == 0) {
      line += *c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  std::printf("%s %d.%d.%d\nMPI: %s\n", program, VARN_UUID_VERSION_MAJOR,
              VARN_UUID_VERSION_MINOR, VARN_UUID_VERSION_PATCH, line.c_str());
}

// K of -n K: digits alone, more than zero.
const char *count_error(const char *text, unsigned long long &count) {
  const char *c = text;
  // Digits are checked before strtoull sees the text, since it would also take leading blanks and
  // a sign, and would turn -1 into the largest value.
  while (std::isdigit(static_cast<unsigned char>(*c)) != 0) {
    ++c;
  }
  // c == text catches an empty argument, which has no wrong character to stop at.
  if (*c != '\0' || c == text) {
    return "not a whole number";
  }
  // strtoull sets errno on overflow but does not clear it on success, so an ERANGE left by an
  // earlier call would reject a good number.
  errno = 0;
  count = std::strtoull(text, nullptr, 10);
  if (errno == ERANGE) {
    return "more identifiers than any memory holds";
  }
  // 0 and 000 pass the digit test and are turned down here; null tells parse that count is usable.
  return count == 0 ? "not a positive number" : nullptr;
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text += part;
  }
  return text;
}

// Reads from left to right and stops at the first error or request for help: "make --help -n x"
// gives the help, "make -n x --help" the error about x. It prints nothing, so main can run it on
// all ranks.
CommandLine parse(int argc, char **argv) {
  CommandLine line;
  if (argc < 2) {
    line.error = "no command given: make or check";
    return line;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    return line;
  }
  if (command == "--version") {
    line.command = Command::version;
    return line;
  }
  if (command == "make") {
    line.command = Command::make;
    // The default stands unless -n overwrites it below; of several -n the last one counts.
    line.options.count = 1;
  } else if (command == "check") {
    line.command = Command::check;
    line.options.count = 1000;
  } else {
    line.error = joined({"unknown command '", command, "': make or check"});
    return line;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      line.command = Command::help;
      return line;
    }
    // rfind at position 0 tests for a prefix, so -n 5 and -n5 both come here, and so does -nx,
    // which count_error turns down.
    if (arg.rfind("-n", 0) == 0) {
      // A bare -n takes the next argument and moves i past it, so that the loop does not read the
      // number as an option; at the end of the line value is null.
      const char *value =
          arg == "-n" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 2;
      if (value == nullptr) {
        line.error = joined({command, ": -n needs a number of identifiers"});
        return line;
      }
      if (const char *error = count_error(value, line.options.count)) {
        line.error = joined({command, ": -n ", value, ": ", error});
        return line;
      }
    } else if (arg == "--hex" && line.command == Command::make) {
      // --hex with check, like --progress with make, falls through to the unknown option.
      line.options.hex = true;
    } else if (arg == "--progress" && line.command == Command::check) {
      line.options.progress = true;
    } else {
      line.error = joined({command, ": unknown option '", arg, "'"});
      return line;
    }
  }
  return line;
}

}  // namespace

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  // Parsed after MPI_Init, which gets the addresses of argc and argv and may change them.
  const CommandLine line = parse(argc, argv);
  Status status = varn_uuid_tool::succeeded;
  if (!line.error.empty()) {
    if (rank == 0) {
      std::fprintf(stderr, "%s: %s (see %s --help)\n", program,
                   line.error.c_str(), program);
    }
    status = varn_uuid_tool::failed;
  } else if (line.command == Command::help) {
    if (rank == 0) {
      print_help();
    }
  } else if (line.command == Command::version) {
    if (rank == 0) {
      print_version();
    }
  } else if (line.command == Command::make) {
    // All ranks enter the two commands, whereas the branches above print from rank 0 alone.
    status = varn_uuid_tool::make_command(line.options);
  } else {
    status = varn_uuid_tool::check_command(line.options);
  }
  MPI_Finalize();
  return status;
}
