// The records of the globals' start values, in the order static initialisation builds them.
#include "play/start_value.h"

namespace {

// Constant-initialised, so set before any record is built.
Start_value* first = nullptr;
Start_value* last = nullptr;

}  // namespace

Start_value::Start_value() {
  (last != nullptr ? last->next_ : first) = this;
  last = this;
}

void restore_start_values() {
  for (const Start_value* v = first; v != nullptr; v = v->next_) v->restore();
}
