/*
 * Checks the complete message for a failure, a full language id and an optional detail, so the
 * choice of text, the masking of the id and the joining of the detail are tested together.
 */
#include "runner/shared/start_failure.h"

#include <gtest/gtest.h>

namespace talvaris::runner {
namespace {

TEST(StartFailure, TextFollowsTheUserLanguageAndNamesTheDetail) {
  struct Row {
    const char* name;
    StartFailure failure;
    std::uint16_t language;
    std::string_view detail;
    std::string expected;
  };
  // The ids carry regional bits, as in 0x0415 for Polish, so the rows would fall back to English
  // if the id were compared unmasked. An empty detail must add no trailing line breaks.
  const Row rows[] = {
      {"polish view", StartFailure::view, 0x0415, "", "Nie można utworzyć widoku programu Talvaris."},
      {"german window", StartFailure::window, 0x0407, "",
       "Das Fenster des Programms Talvaris kann nicht erstellt werden."},
      {"swiss german", StartFailure::engine, 0x0807, "",
       "Die Engine des Programms Talvaris kann nicht gestartet werden."},
      {"english", StartFailure::folder, 0x0409, "", "The folder of the Talvaris program cannot be found."},
      {"other language falls back to english", StartFailure::view, 0x040C, "",
       "The view of the Talvaris program cannot be created."},
      {"detail on its own line", StartFailure::library, 0x0409, "C:\\T\\talvaris_engine.dll",
       "The library of the Talvaris program cannot be loaded.\n\nC:\\T\\talvaris_engine.dll"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(startFailureText(row.failure, row.language, row.detail), row.expected);
  }
}

}  // namespace
}  // namespace talvaris::runner
