// The program's entry.
#include "play/startup.h"

int main() { return kyr_main(); }
