// The statistics record and the dice rules.
#include "chargen/statistics.h"

#include "play/main9.h"

// The int argument is not used; all 27 fields start at zero, which Creation_state's scratch{0}
// relies on.
Statistics::Statistics(int)
    : mental(0),
      physical(0),
      spiritual(0),
      mnemonic(0),
      reasoning(0),
      muscular(0),
      neural(0),
      metaphysical(0),
      psychic(0),
      mnemonic_capacity(0),
      mnemonic_power(0),
      mnemonic_speed(0),
      reasoning_capacity(0),
      reasoning_power(0),
      reasoning_speed(0),
      muscular_capacity(0),
      muscular_power(0),
      muscular_speed(0),
      neural_capacity(0),
      neural_power(0),
      neural_speed(0),
      metaphysical_capacity(0),
      metaphysical_power(0),
      metaphysical_speed(0),
      psychic_capacity(0),
      psychic_power(0),
      psychic_speed(0) {}

int& stat_field(Statistics& stats, int index) {
  // Member pointers in declaration order: 0..2 traits, 3..8 categories, then 9..26 the attributes
  // grouped by category, so the accessors below reach a field by index arithmetic.
  static int Statistics::*const fields[27] = {
      &Statistics::mental,
      &Statistics::physical,
      &Statistics::spiritual,
      &Statistics::mnemonic,
      &Statistics::reasoning,
      &Statistics::muscular,
      &Statistics::neural,
      &Statistics::metaphysical,
      &Statistics::psychic,
      &Statistics::mnemonic_capacity,
      &Statistics::mnemonic_power,
      &Statistics::mnemonic_speed,
      &Statistics::reasoning_capacity,
      &Statistics::reasoning_power,
      &Statistics::reasoning_speed,
      &Statistics::muscular_capacity,
      &Statistics::muscular_power,
      &Statistics::muscular_speed,
      &Statistics::neural_capacity,
      &Statistics::neural_power,
      &Statistics::neural_speed,
      &Statistics::metaphysical_capacity,
      &Statistics::metaphysical_power,
      &Statistics::metaphysical_speed,
      &Statistics::psychic_capacity,
      &Statistics::psychic_power,
      &Statistics::psychic_speed,
  };
  // Nothing checks the range: index must be 0..26, so callers keep t in 0..2, c in 1..6 and a in
  // 0..2.
  return stats.*fields[index];
}

// Trait t is field t; category c (1..6) is field 2 + c; its capacity, power and speed are fields
// 6 + 3c to 8 + 3c.
int& trait_of(Statistics& stats, int t) { return stat_field(stats, t); }
int& category_of(Statistics& stats, int c) { return stat_field(stats, 2 + c); }
// Example: category 3 (muscular) with a = 1 gives 6 + 9 + 1 = 16, the slot of muscular_power.
int& attribute_of(Statistics& stats, int c, int a) { return stat_field(stats, 6 + 3 * c + a); }
int& capacity_of(Statistics& stats, int c) { return attribute_of(stats, c, 0); }
int& power_of(Statistics& stats, int c) { return attribute_of(stats, c, 1); }
int& speed_of(Statistics& stats, int c) { return attribute_of(stats, c, 2); }

namespace {

// Two six-sided dice plus six, the first die drawn first.
int two_dice_plus_six() {
  int first = TCODRandom::getInstance()->getInt(1, 6);
  int second = TCODRandom::getInstance()->getInt(1, 6);
  return first + second + 6;
}

}  // namespace

// Capacity is rolled once (8..18). Power and speed are each rerolled until they do not exceed it,
// so both end in 8..capacity. The number of random draws therefore varies from call to call.
void rollstat(int& capacity, int& power, int& speed) {
  int c = two_dice_plus_six();
  int p = 0;
  do {
    p = two_dice_plus_six();
  } while (p > c);
  int s = 0;
  do {
    s = two_dice_plus_six();
  } while (s > c);
  capacity = c;
  power = p;
  speed = s;
}

// Each set's total lies in 24..54, so six sets can reach 324. The whole batch of six is rerolled
// while the grand total exceeds 255; a batch summing to 260 starts another attempt.
void roll_sets(Statistics& scratch) {
  constexpr int grand_total_cap = 255;
  int grand = 0;
  do {
    tempnumbers.clear();
    for (int i = 0; i < 6; ++i) {
      tempnumst set{};
      rollstat(set.capacity, set.power, set.speed);
      set.total = set.capacity + set.power + set.speed;
      tempnumbers.push_back(set);
    }
    grand = 0;
    for (const tempnumst& set : tempnumbers) grand += set.total;
    // Discarded rolls: they only consume random numbers, in every attempt.
    for (int c = 1; c <= 6; ++c)
      rollstat(capacity_of(scratch, c), power_of(scratch, c), speed_of(scratch, c));
  } while (grand > grand_total_cap);

  // Each category is refreshed as the sum of the player's bound capacity, power and speed. The
  // sets just rolled are not applied here; only bind_set applies them.
  Statistics& stats = player.stats;
  for (int c = 1; c <= 6; ++c)
    category_of(stats, c) = capacity_of(stats, c) + power_of(stats, c) + speed_of(stats, c);
}

// number_pos is 1-based within the sets still in tempnumbers and must be 1..tempnumbers.size().
void bind_set(int category_pos, int number_pos) {
  const int i = number_pos - 1;
  // Erasing shifts the later sets down, so the set row shows the remaining ones packed from column
  // 5.
  const tempnumst set = tempnumbers[i];
  Statistics& stats = player.stats;
  category_of(stats, category_pos) = set.total;
  capacity_of(stats, category_pos) = set.capacity;
  power_of(stats, category_pos) = set.power;
  speed_of(stats, category_pos) = set.speed;
  tempnumbers.erase(tempnumbers.begin() + i);
}

// Each trait is the sum of a pair of categories: mnemonic 30 plus reasoning 40 gives mental 70.
// draw_menu_2 calls this after any bind or roll.
void sum_traits() {
  Statistics& stats = player.stats;
  stats.mental = stats.mnemonic + stats.reasoning;
  stats.physical = stats.muscular + stats.neural;
  stats.spiritual = stats.metaphysical + stats.psychic;
}
