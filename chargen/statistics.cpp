// The statistics record and the dice rules.
#include "chargen/statistics.h"

#include "play/main9.h"

Statistics::Statistics(int) : mental(0), physical(0), spiritual(0), mnemonic(0), reasoning(0), muscular(0),
      neural(0), metaphysical(0), psychic(0), mnemonic_capacity(0), mnemonic_power(0), mnemonic_speed(0),
      reasoning_capacity(0), reasoning_power(0), reasoning_speed(0), muscular_capacity(0), muscular_power(0),
      muscular_speed(0), neural_capacity(0), neural_power(0), neural_speed(0), metaphysical_capacity(0),
      metaphysical_power(0), metaphysical_speed(0), psychic_capacity(0), psychic_power(0), psychic_speed(0) {}
void rollstat(int&, int&, int&) {}
void roll_sets(Statistics&) {}
void bind_set(int, int) {}
void sum_traits() {}
