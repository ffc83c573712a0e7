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

namespace {

int reason = 0;  // the errno of the first write that failed, once known

void keep_reason(int error) {
  if (reason == 0) {
    reason = error;
  }
}

}  // namespace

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

bool output_failed() {
  if (std::ferror(stdout) == 0) {
    return false;
  }
  keep_reason(errno);
  return true;
}

bool output_written() {
  errno = 0;
  bool lost = std::fflush(stdout) != 0;
  if (lost) {
    keep_reason(errno);
  }
  lost = output_failed() || lost;
  errno = 0;
  if (std::fclose(stdout) != 0) {
    lost = true;
    keep_reason(errno);
  }
  if (!lost) {
    return true;
  }
  if (reason == 0) {
    std::fprintf(stderr, "%s: the output could not be written\n", program);
  } else {
    std::fprintf(stderr, "%s: the output could not be written: %s\n", program,
                 std::strerror(reason));
  }
  return false;
}

}  // namespace varn_uuid_tool
