#include <gtest/gtest.h>

extern "C" int varn_c_interface_check(void);

TEST(CInterface, WorksFromC) { EXPECT_EQ(varn_c_interface_check(), 0); }
