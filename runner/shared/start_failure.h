// What the runner tells the user when it cannot start: one text per failure, in the user's language.
//
//   startFailureText(StartFailure::view, kLanguagePolish, {})   // shown in a message box, then exit code 1
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvaris::runner {

enum class StartFailure {
  folder,   // the executable's own folder could not be found
  library,  // the embedding library is missing, cannot be loaded or lacks a call (detail: path or call)
  window,   // the system refused the native window
  engine,   // the engine could not be created from the project
  view,     // the engine's view could not be created
};

// Primary language ids of the user's interface language (the low 10 bits of a language id).
inline constexpr std::uint16_t kLanguagePolish = 0x15;
inline constexpr std::uint16_t kLanguageGerman = 0x07;

// The message for `failure` in Polish, German or (any other language) English, with `detail` on a line
// of its own when given.
std::string startFailureText(StartFailure failure, std::uint16_t languageId, std::string_view detail);

// The environment setting that keeps the message box away (tests): "1" shows none.
inline constexpr char kNoFailureDialogSetting[] = "TALVARIS_NO_FAILURE_DIALOG";

}  // namespace talvaris::runner
