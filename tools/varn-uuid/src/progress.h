/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// How far a long step has come, on standard error: one line, rewritten at
// each whole percent and cleared at the end, so that only what the command
// prints on standard output stays.
#ifndef VARN_UUID_TOOL_PROGRESS_H
#define VARN_UUID_TOOL_PROGRESS_H

namespace varn_uuid_tool {

class Progress {
 public:
  explicit Progress(bool shown) : shown_(shown) {}
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;
  ~Progress() { clear(); }

  // A step of total units of work, from none done; of no known size where
  // total is 0.
  void start(const char *step, unsigned long long total);
  void advance(unsigned long long done) {
    if (shown_ && done >= next_) {
      draw(done);
    }
  }
  void clear();

 private:
  void draw(unsigned long long done);

  bool shown_;
  bool drawn_ = false;
  const char *step_ = "";
  unsigned long long total_ = 0;
  unsigned long long next_ = 0;  // the units done at the next whole percent
};

}  // namespace varn_uuid_tool

#endif
