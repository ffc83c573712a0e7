/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// What rank 0 writes, its report and its lines, to standard output or to the
// file of --output, and whether that got out: a full device, a closed output
// or a pipe whose reader has gone makes a write fail, and the job then ends
// with status output_lost.
#ifndef VARN_UUID_TOOL_OUTPUT_H
#define VARN_UUID_TOOL_OUTPUT_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace varn_uuid_tool {

// Before MPI_Init: where standard output is closed, its number is taken by
// a descriptor that every write fails on, so that no file that MPI opens
// takes it and gets the output.
void hold_output();

// After MPI_Init: a write to a pipe whose reader has gone fails, as any
// other write that fails does, instead of ending the process by SIGPIPE.
void ignore_broken_pipes();

// Where rank 0 writes, as main holds it for the whole run: standard output,
// or the file that open names; whether all of it got out, and if not, why
// the first write that failed did.
class Output {
 public:
  Output() = default;
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  // On rank 0, before anything is written: the file to write to, opened
  // here (created, or emptied), or standard output where file is empty;
  // either is written in blocks of a buffer of its own, whatever the MPI
  // made of standard output's (MPICH leaves it unbuffered). Where the file
  // cannot be opened, says so for the command (make, check) and returns
  // false.
  bool open(const std::string &file, const char *command);

  // Writes, unless an earlier write failed; false where this one or an
  // earlier one did.
  bool write(const char *bytes, std::size_t size);
  bool write(std::string_view text) { return write(text.data(), text.size()); }
  bool print(const char *format, ...) __attribute__((format(printf, 2, 3)));

  // On rank 0, after its last line: whether all that it wrote got out,
  // which flushing and closing the output tells; where not, says so on
  // standard error.
  bool written();

 private:
  void keep_reason(int error);

  std::FILE *stream_ = stdout;
  std::string file_;     // empty for standard output
  bool failed_ = false;  // a write has failed
  int reason_ = 0;       // the errno of the first write that failed, once known
  char block_[1 << 16];  // the stream's buffer
};

}  // namespace varn_uuid_tool

#endif
