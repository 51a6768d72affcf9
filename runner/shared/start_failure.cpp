// The start-up failure texts in the three languages.
#include "runner/shared/start_failure.h"

namespace talvaris::runner {
namespace {

// The pointers refer to string literals, which live as long as the program, so the struct can be
// returned by value without owning anything.
struct Texts {
  const char* pl;
  const char* en;
  const char* de;
};

Texts textsOf(StartFailure failure) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a new failure is added.
  switch (failure) {
    case StartFailure::folder:
      return {"Nie można ustalić folderu programu Talvaris.",
              "The folder of the Talvaris program cannot be found.",
              "Der Ordner des Programms Talvaris wurde nicht gefunden."};
    case StartFailure::library:
      return {"Nie można wczytać biblioteki programu Talvaris.",
              "The library of the Talvaris program cannot be loaded.",
              "Die Bibliothek des Programms Talvaris kann nicht geladen werden."};
    case StartFailure::window:
      return {"Nie można utworzyć okna programu Talvaris.",
              "The window of the Talvaris program cannot be created.",
              "Das Fenster des Programms Talvaris kann nicht erstellt werden."};
    case StartFailure::engine:
      return {"Nie można uruchomić silnika programu Talvaris.",
              "The engine of the Talvaris program cannot be started.",
              "Die Engine des Programms Talvaris kann nicht gestartet werden."};
    case StartFailure::view:
      return {"Nie można utworzyć widoku programu Talvaris.",
              "The view of the Talvaris program cannot be created.",
              "Die Ansicht des Programms Talvaris kann nicht erstellt werden."};
  }
  // Reached only for a value that matches none of the enumerators. The message is then empty apart
  // from a given detail.
  return {"", "", ""};
}

}  // namespace

std::string startFailureText(StartFailure failure, std::uint16_t languageId, std::string_view detail) {
  const Texts texts = textsOf(failure);
  // The upper bits hold the regional variant and are masked off: 0x0807 and 0x0407 both become
  // 0x07 and give German, while 0x040C becomes 0x0C, matches neither constant and gives English.
  const std::uint16_t primary = languageId & 0x3FF;
  std::string text = primary == kLanguagePolish ? texts.pl : primary == kLanguageGerman ? texts.de : texts.en;
  if (!detail.empty()) {
    // Two line breaks leave an empty line between the sentence and the detail.
    text += "\n\n";
    text += detail;
  }
  return text;
}

}  // namespace talvaris::runner
