// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// The read-only operations on many threads at once, each writing only its
// own record and text. Run under ThreadSanitizer by scripts/test.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "record_fields.h"
#include "varn_uuid.h"

namespace {

TEST(Threads, ShareReadOnlyRecordsSafely) {
  constexpr int thread_count = 8;
  const record::Bytes shared = record::make(7, 2.5, "node3");
  const record::Bytes other = record::make(8, 2.5, "node3");
  std::atomic<int> wrong{0};

  auto work = [&] {
    VARN_Uuid mine;
    char text[VARN_UUID_TEXT_BYTES];
    for (int i = 0; i < 2000; ++i) {
      VARN_Uuid_copy(shared.data(), mine);
      VARN_Uuid_sprint(shared.data(), text);
      const bool right = VARN_Uuid_is_equal(mine, shared.data()) == 1 &&
                         VARN_Uuid_compare(shared.data(), other.data()) != 0 &&
                         std::string(text) == "7-2.500000-node3";
      wrong += right ? 0 : 1;
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(thread_count);
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back(work);
  }
  for (std::thread &thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
