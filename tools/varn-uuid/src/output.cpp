// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "command.h"

namespace varn_uuid_tool {

void hold_output() {
  if (fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) {
    return;
  }
  // Open for reading alone, so that a write fails with EBADF, as it would
  // on the closed descriptor.
  const int held = open("/dev/null", O_RDONLY);
  if (held != -1 && held != STDOUT_FILENO) {
    dup2(held, STDOUT_FILENO);
    close(held);
  }
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

void Output::keep_reason(int error) {
  if (reason_ == 0) {
    reason_ = error;
  }
}

bool Output::failed() {
  if (std::ferror(stdout) == 0) {
    return false;
  }
  keep_reason(errno);
  return true;
}

bool Output::written() {
  errno = 0;
  bool lost = std::fflush(stdout) != 0;
  if (lost) {
    keep_reason(errno);
  }
  lost = failed() || lost;
  errno = 0;
  if (std::fclose(stdout) != 0) {
    lost = true;
    keep_reason(errno);
  }
  if (!lost) {
    return true;
  }
  if (reason_ == 0) {
    std::fprintf(stderr, "%s: the output could not be written\n", program);
  } else {
    std::fprintf(stderr, "%s: the output could not be written: %s\n", program,
                 std::strerror(reason_));
  }
  return false;
}

}  // namespace varn_uuid_tool
