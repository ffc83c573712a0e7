/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Standard output, which rank 0 alone writes, and whether what it wrote got
// out: a full device, a closed output or a pipe whose reader has gone makes
// a write fail, and the job then ends with status output_lost.
#ifndef VARN_UUID_TOOL_OUTPUT_H
#define VARN_UUID_TOOL_OUTPUT_H

namespace varn_uuid_tool {

// Before MPI_Init: where standard output is closed, its number is taken by
// a descriptor that every write fails on, so that no file that MPI opens
// takes it and gets the output.
void hold_output();

// After MPI_Init: a write to a pipe whose reader has gone fails, as any
// other write that fails does, instead of ending the process by SIGPIPE.
void ignore_broken_pipes();

// What rank 0 writes to standard output, as main holds it for the whole run:
// whether it got out, and if not, why the first write that failed did.
class Output {
 public:
  // Whether a write to standard output has failed. Called right after
  // writing, while errno still tells why the first write that failed did,
  // it keeps that for written's message.
  bool failed();

  // On rank 0, after its last line: whether all that it wrote to standard
  // output got out, which flushing and closing it tells; where not, says so
  // on standard error.
  bool written();

 private:
  void keep_reason(int error);

  int reason_ = 0;  // the errno of the first write that failed, once known
};

}  // namespace varn_uuid_tool

#endif
