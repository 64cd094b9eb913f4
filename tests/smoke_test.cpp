// Start-up values of the globals.
#include "play/main9.h"
#include "tests/support/test_support.h"

TEST(Globals, StaticInitialisation) { EXPECT_EQ(fighter_component.max_hp, 30); }
