// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

extern "C" int varn_c_interface_check(void);

TEST(CInterface, WorksFromC) { EXPECT_EQ(varn_c_interface_check(), 0); }
