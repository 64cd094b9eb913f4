// The statistics record and the dice rules: rolling, the grand-total cap, binding, traits.
#include "chargen/statistics.h"

#include <libtcod.hpp>
#include <vector>

#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

using Stats_test = Game_fixture;

int die() { return TCODRandom::getInstance()->getInt(1, 6); }

// The next ten dice: enough to tell two positions in the stream apart.
std::vector<int> next_dice() {
  std::vector<int> v;
  for (int i = 0; i < 10; ++i) v.push_back(die());
  return v;
}

// The sets of one attempt as rollstat yields them from the generator's current state.
struct Attempt {
  std::vector<tempnumst> kept;
  int grand = 0;
  std::vector<int> discarded;  // the six scratch triples, MM's first
};
Attempt replay_attempt() {
  Attempt a;
  for (int i = 0; i < 6; ++i) {
    tempnumst s{};
    rollstat(s.capacity, s.power, s.speed);
    s.total = s.capacity + s.power + s.speed;
    a.kept.push_back(s);
    a.grand += s.total;
  }
  for (int i = 0; i < 6; ++i) {
    int c, p, s;
    rollstat(c, p, s);
    a.discarded.insert(a.discarded.end(), {c, p, s});
  }
  return a;
}

void expect_same_sets(const std::vector<tempnumst>& expected, const std::vector<tempnumst>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].total, actual[i].total);
    EXPECT_EQ(expected[i].capacity, actual[i].capacity);
    EXPECT_EQ(expected[i].power, actual[i].power);
    EXPECT_EQ(expected[i].speed, actual[i].speed);
  }
}

}  // namespace

// A field left uninitialised or the argument used as a value.
TEST(Statistics, ConstructorZeroesAllFieldsWhateverTheArgument) {
  for (int arg : {0, 7}) {
    Statistics s(arg);
    for (int i = 0; i < 27; ++i) EXPECT_EQ(stat_field(s, i), 0) << "arg " << arg << " field " << i;
  }
}

// A field table out of declaration order would bind and show the wrong values.
TEST(Statistics, FieldIndexFollowsDeclarationOrder) {
  Statistics s(0);
  EXPECT_EQ(&stat_field(s, 0), &s.mental);
  EXPECT_EQ(&stat_field(s, 3), &s.mnemonic);
  EXPECT_EQ(&stat_field(s, 8), &s.psychic);
  EXPECT_EQ(&stat_field(s, 9), &s.mnemonic_capacity);
  EXPECT_EQ(&stat_field(s, 17), &s.muscular_speed);
  EXPECT_EQ(&stat_field(s, 26), &s.psychic_speed);
}

// A sheet place that reads a neighbouring field would show and bind one category's values as another's.
TEST(Statistics, SheetPlacesNameTheirOwnFields) {
  Statistics s(0);
  EXPECT_EQ(&trait_of(s, 0), &s.mental);
  EXPECT_EQ(&trait_of(s, 1), &s.physical);
  EXPECT_EQ(&trait_of(s, 2), &s.spiritual);
  struct Category {
    int c;
    int* total;
    int* capacity;
    int* power;
    int* speed;
  } categories[] = {
      {1, &s.mnemonic, &s.mnemonic_capacity, &s.mnemonic_power, &s.mnemonic_speed},
      {2, &s.reasoning, &s.reasoning_capacity, &s.reasoning_power, &s.reasoning_speed},
      {3, &s.muscular, &s.muscular_capacity, &s.muscular_power, &s.muscular_speed},
      {4, &s.neural, &s.neural_capacity, &s.neural_power, &s.neural_speed},
      {5, &s.metaphysical, &s.metaphysical_capacity, &s.metaphysical_power, &s.metaphysical_speed},
      {6, &s.psychic, &s.psychic_capacity, &s.psychic_power, &s.psychic_speed},
  };
  for (const Category& k : categories) {
    SCOPED_TRACE(k.c);
    EXPECT_EQ(&category_of(s, k.c), k.total);
    EXPECT_EQ(&capacity_of(s, k.c), k.capacity);
    EXPECT_EQ(&power_of(s, k.c), k.power);
    EXPECT_EQ(&speed_of(s, k.c), k.speed);
    EXPECT_EQ(&attribute_of(s, k.c, 0), k.capacity);
    EXPECT_EQ(&attribute_of(s, k.c, 1), k.power);
    EXPECT_EQ(&attribute_of(s, k.c, 2), k.speed);
  }
}

// Power or speed above capacity, or dice outside 2d6+6.
TEST_F(Stats_test, RollstatStaysInBounds) {
  seed_generator(42);
  bool saw_8 = false, saw_18 = false;
  for (int i = 0; i < 20000; ++i) {
    int c = 0, p = 0, s = 0;
    rollstat(c, p, s);
    ASSERT_GE(c, 8);
    ASSERT_LE(c, 18);
    ASSERT_GE(p, 8);
    ASSERT_LE(p, c);
    ASSERT_GE(s, 8);
    ASSERT_LE(s, c);
    saw_8 = saw_8 || c == 8;
    saw_18 = saw_18 || c == 18;
  }
  EXPECT_TRUE(saw_8 && saw_18);
}

// Dice drawn in another order or number (speed before power, a pair re-used, one die per value).
TEST_F(Stats_test, RollstatDrawsPairsInOrderAndRerollsAboveCapacity) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    seed_generator(seed);
    TCODRandom* start = TCODRandom::getInstance()->save();
    int c = 0, p = 0, s = 0;
    rollstat(c, p, s);
    std::vector<int> next_after = next_dice();

    TCODRandom::getInstance()->restore(start);
    delete start;
    auto pair = [] {
      int first = die();
      int second = die();
      return first + second + 6;
    };
    int ec = pair();
    int ep = pair();
    while (ep > ec) ep = pair();
    int es = pair();
    while (es > ec) es = pair();
    EXPECT_EQ(c, ec);
    EXPECT_EQ(p, ep);
    EXPECT_EQ(s, es);
    EXPECT_EQ(next_after, next_dice());
  }
}

// Seeds picked offline: seed 3605's first attempt sums to 256, seed 5599's to exactly 255.
constexpr uint32_t seed_first_attempt_256 = 3605;
constexpr uint32_t seed_first_attempt_255 = 5599;

// A cap below 255 or none, a rejected list kept or appended to, or scratch filled out of order.
TEST_F(Stats_test, RollSetsRerollsAboveTheCapWithAFreshList) {
  struct Case {
    uint32_t seed;
    int first_grand;
    int attempts;
  };
  for (Case k :
       {Case{seed_first_attempt_256, 256, 2}, Case{seed_first_attempt_255, 255, 1}, Case{1, -1, 1}}) {
    SCOPED_TRACE(k.seed);
    seed_generator(k.seed);
    Attempt accepted = replay_attempt();
    if (k.first_grand >= 0) {
      ASSERT_EQ(accepted.grand, k.first_grand);
    }
    for (int a = 1; a < k.attempts; ++a) accepted = replay_attempt();
    // Twelve rollstat calls per attempt, the accepted one included, and nothing more.
    std::vector<int> expected_next = next_dice();

    seed_generator(k.seed);
    Statistics scratch(0);
    roll_sets(scratch);
    expect_same_sets(accepted.kept, tempnumbers);
    int grand = 0;
    for (const tempnumst& s : tempnumbers) grand += s.total;
    EXPECT_LE(grand, 255);
    // The accepted attempt's discarded triples, in category order, end up in scratch.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(stat_field(scratch, 9 + i), accepted.discarded[i]) << i;
    EXPECT_EQ(next_dice(), expected_next);
  }
}

// The discarded rolls landing in the player's record instead of the scratch one.
TEST_F(Stats_test, RollSetsWritesDiscardedTriplesIntoScratchOnly) {
  seed_generator(seed_first_attempt_255);
  Statistics scratch(0);
  roll_sets(scratch);
  for (int i = 9; i < 27; ++i) {
    EXPECT_GE(stat_field(scratch, i), 8) << i;
    EXPECT_EQ(stat_field(player.stats, i), 0) << i;
  }
  for (int i = 0; i < 9; ++i) EXPECT_EQ(stat_field(scratch, i), 0) << i;
}

// A roll that resets bound categories, or leaves a category stale against its attributes.
TEST_F(Stats_test, RollSetsRecomputesCategoriesFromAttributes) {
  player.stats.reasoning_capacity = 15;
  player.stats.reasoning_power = 12;
  player.stats.reasoning_speed = 9;
  player.stats.reasoning = 99;
  player.stats.neural = 5;  // no attributes behind it
  seed_generator(7);
  Statistics scratch(0);
  roll_sets(scratch);
  EXPECT_EQ(player.stats.reasoning, 36);
  EXPECT_EQ(player.stats.neural, 0);
  EXPECT_EQ(player.stats.mnemonic, 0);
}

// A bind into the wrong category's fields, the wrong set, or the wrong entry erased.
TEST_F(Stats_test, BindSetWritesItsCategoryAndErasesTheSet) {
  struct Case {
    int category_pos;
    int Statistics::*category;
    int Statistics::*capacity;
    int Statistics::*power;
    int Statistics::*speed;
  };
  const Case cases[] = {
      {1, &Statistics::mnemonic, &Statistics::mnemonic_capacity, &Statistics::mnemonic_power,
       &Statistics::mnemonic_speed},
      {2, &Statistics::reasoning, &Statistics::reasoning_capacity, &Statistics::reasoning_power,
       &Statistics::reasoning_speed},
      {3, &Statistics::muscular, &Statistics::muscular_capacity, &Statistics::muscular_power,
       &Statistics::muscular_speed},
      {4, &Statistics::neural, &Statistics::neural_capacity, &Statistics::neural_power,
       &Statistics::neural_speed},
      {5, &Statistics::metaphysical, &Statistics::metaphysical_capacity, &Statistics::metaphysical_power,
       &Statistics::metaphysical_speed},
      {6, &Statistics::psychic, &Statistics::psychic_capacity, &Statistics::psychic_power,
       &Statistics::psychic_speed},
  };
  const std::vector<tempnumst> sets = {{30, 12, 10, 8},  {31, 13, 9, 9}, {40, 16, 12, 12},
                                       {35, 15, 10, 10}, {24, 8, 8, 8},  {54, 18, 18, 18}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.category_pos);
    player.stats = Statistics(0);
    tempnumbers = sets;
    bind_set(k.category_pos, 3);
    EXPECT_EQ(player.stats.*k.category, 40);
    EXPECT_EQ(player.stats.*k.capacity, 16);
    EXPECT_EQ(player.stats.*k.power, 12);
    EXPECT_EQ(player.stats.*k.speed, 12);
    int written = 0;
    for (int i = 0; i < 27; ++i) written += stat_field(player.stats, i) != 0;
    EXPECT_EQ(written, 4);
    expect_same_sets({sets[0], sets[1], sets[3], sets[4], sets[5]}, tempnumbers);
  }
  tempnumbers = sets;
  bind_set(1, 6);
  EXPECT_EQ(player.stats.mnemonic, 54);
  expect_same_sets({sets[0], sets[1], sets[2], sets[3], sets[4]}, tempnumbers);
}

// A trait summing the wrong pair of categories.
TEST_F(Stats_test, SumTraitsAddsPairsOfCategories) {
  player.stats.mnemonic = 1;
  player.stats.reasoning = 2;
  player.stats.muscular = 40;
  player.stats.neural = 50;
  player.stats.metaphysical = 600;
  player.stats.psychic = 700;
  player.stats.mental = 99;
  sum_traits();
  EXPECT_EQ(player.stats.mental, 3);
  EXPECT_EQ(player.stats.physical, 90);
  EXPECT_EQ(player.stats.spiritual, 1300);
}
