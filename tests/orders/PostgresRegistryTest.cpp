#include <gtest/gtest.h>

TEST(PostgresRegistry, Placeholder) { GTEST_SKIP(); }
