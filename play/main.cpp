// The program's entry.
#include "play/load_guard.h"
#include "play/startup.h"

int main() { return kyr_main(); }
