// The character's statistics record and the dice rules of character creation:
// rolling six attribute sets, binding them to categories, summing the traits.
#pragma once

#include <vector>

// The character's 27 values: three traits, six categories, eighteen attributes.
struct Statistics {
  int mental;
  int physical;
  int spiritual;
  int mnemonic;
  int reasoning;
  int muscular;
  int neural;
  int metaphysical;
  int psychic;
  int mnemonic_capacity;
  int mnemonic_power;
  int mnemonic_speed;
  int reasoning_capacity;
  int reasoning_power;
  int reasoning_speed;
  int muscular_capacity;
  int muscular_power;
  int muscular_speed;
  int neural_capacity;
  int neural_power;
  int neural_speed;
  int metaphysical_capacity;
  int metaphysical_power;
  int metaphysical_speed;
  int psychic_capacity;
  int psychic_power;
  int psychic_speed;

  explicit Statistics(int);  // all 27 values 0; the argument is ignored
};

// Field index (0..26, in declaration order) of a record.
int& stat_field(Statistics& stats, int index);

// The fields by their place in the sheet: trait t (0 mental, 1 physical, 2 spiritual); category c
// (1 mnemonic .. 6 psychic), the sum of its three attributes; attribute a (0 capacity, 1 power,
// 2 speed) of category c.
int& trait_of(Statistics& stats, int t);
int& category_of(Statistics& stats, int c);
int& attribute_of(Statistics& stats, int c, int a);
int& capacity_of(Statistics& stats, int c);
int& power_of(Statistics& stats, int c);
int& speed_of(Statistics& stats, int c);

// One rolled set of attribute values.
struct tempnumst {
  int total;  // capacity + power + speed
  int capacity;
  int power;
  int speed;
};

// Rolls one set: capacity 2d6+6, power and speed 2d6+6 re-rolled while above capacity.
void rollstat(int& capacity, int& power, int& speed);

// Refills tempnumbers with six sets whose totals sum to at most 255; every attempt
// also rolls six discarded triples into scratch. Then recomputes the player's categories.
void roll_sets(Statistics& scratch);

// Binds set number_pos (1-based) of tempnumbers to category category_pos (1..6) and erases it.
void bind_set(int category_pos, int number_pos);

// The player's traits := the sums of their two categories.
void sum_traits();
