// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>

#include "command.h"
#include "text.h"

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
  failed_ = true;
  if (reason_ == 0) {
    reason_ = error;
  }
}

bool Output::open(const std::string &file, const char *command) {
  if (!file.empty()) {
    errno = 0;
    std::FILE *stream = std::fopen(file.c_str(), "w");
    if (stream == nullptr) {
      std::fprintf(stderr, "%s: %s: --output %s: %s\n", program, command,
                   escaped(file).c_str(), std::strerror(errno));
      return false;
    }
    stream_ = stream;
    file_ = file;
  }
  // Where this fails, the stream keeps its own buffering, and still works.
  std::setvbuf(stream_, block_, _IOFBF, sizeof block_);
  return true;
}

bool Output::write(const char *bytes, std::size_t size) {
  if (failed_) {
    return false;
  }
  errno = 0;
  if (std::fwrite(bytes, 1, size, stream_) != size) {
    keep_reason(errno);
  }
  return !failed_;
}

bool Output::print(const char *format, ...) {
  if (failed_) {
    return false;
  }
  std::va_list arguments;
  va_start(arguments, format);
  errno = 0;
  const int printed = std::vfprintf(stream_, format, arguments);
  va_end(arguments);
  if (printed < 0) {
    keep_reason(errno);
  }
  return !failed_;
}

// No fsync: a file system that refuses what is written, as a full one or
// one over its quota does, says so at a write, or, as NFS does, at the
// close; fsync would add only a fault of the disk itself, at the cost of a
// wait for it.
bool Output::written() {
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) {
    keep_reason(errno);
  }
  errno = 0;
  if (std::fclose(stream_) != 0) {
    keep_reason(errno);
  }
  if (!failed_) {
    return true;
  }
  const std::string to = file_.empty() ? "" : " to " + escaped(file_);
  if (reason_ == 0) {
    std::fprintf(stderr, "%s: the output could not be written%s\n", program,
                 to.c_str());
  } else {
    std::fprintf(stderr, "%s: the output could not be written%s: %s\n", program,
                 to.c_str(), std::strerror(reason_));
  }
  return false;
}

}  // namespace varn_uuid_tool
