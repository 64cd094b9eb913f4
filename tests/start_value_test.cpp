// The globals' start values: a global defined with KYR_GLOBAL goes back to the value its definition
// gives it, with no line of its own in the reset, and every global of main9.cpp is defined so but the
// level's.
#include "play/start_value.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "play/main9.h"
#include "tests/support/test_support.h"

// Globals added as main9.cpp adds its own: a definition with a start value, and nothing else.
KYR_GLOBAL(int, added_count, 3);
KYR_GLOBAL(std::vector<std::string>, added_names, {"first", "second"});

class Start_values : public Game_fixture {};

// Guards against a global added later that the reset leaves as play left it, which carries one
// test's play into the next: its definition alone puts it back, as it puts back the game's own.
TEST_F(Start_values, AGlobalAddedLaterIsPutBackByItsDefinitionAlone) {
  added_count = 4;
  added_names.assign(3, "dirty");
  restore_play_globals();
  EXPECT_EQ(added_count, 3);
  EXPECT_EQ(added_names, (std::vector<std::string>{"first", "second"}));
}

namespace {

// The name a definition at file scope defines: the last word before its '=' or its ';'.
std::string defined_name(const std::string& definition) {
  std::string head = definition.substr(0, definition.find_first_of("=;"));
  while (!head.empty() && head.back() == ' ') head.pop_back();
  size_t start = head.size();
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(head[start - 1])) || head[start - 1] == '_'))
    --start;
  return head.substr(start);
}

}  // namespace

// Guards against a global of main9.cpp defined without KYR_GLOBAL, which the reset leaves as play
// left it: only the level's, which the level generator sets, are defined so.
TEST_F(Start_values, EveryGlobalButTheLevelsKeepsItsStartValue) {
  std::ifstream source(KYR_SOURCE_DIR "/play/main9.cpp");
  ASSERT_TRUE(source.good());
  std::vector<std::string> plain;
  int depth = 0;  // of braces: 0 at file scope
  for (std::string line; std::getline(source, line);) {
    const std::string code = line.substr(0, line.find("//"));
    const bool at_file_scope = depth == 0;
    depth += static_cast<int>(std::count(code.begin(), code.end(), '{') -
                              std::count(code.begin(), code.end(), '}'));
    const bool statement_start = !code.empty() && code[0] != ' ' && code[0] != '#';
    if (!at_file_scope || !statement_start || code.rfind("KYR_GLOBAL(", 0) == 0) continue;
    if (code.find(';') == std::string::npos) continue;  // a function's head, a namespace
    plain.push_back(defined_name(code));
  }
  EXPECT_EQ(plain, (std::vector<std::string>{"map_array", "monvector", "killall", "init"}))
      << "a global defined without KYR_GLOBAL keeps no start value for the reset";
}
