// B5Strings: the main three-language text table for one language (Polish for "pl", German for "de",
// English for any other). A key the table lacks is a programming error; keys composed at run time from a
// backend code go through `composedText`, which falls back instead of failing.
//
//   talvaris::B5Strings strings("de");
//   strings.text("commonNoData");                                   // "Keine Daten"
//   strings.composedText("partyRegistry", code, "partyRegistryUnconfirmed");
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class B5Strings {
 public:
  explicit B5Strings(std::string languageCode) : language_(std::move(languageCode)) {}
  // The language of the nearest localisation scope (the element rebuilds when it changes); the platform's
  // language when there is no scope above. Never fails.
  static B5Strings of(kit::ui::BuildContext& context);
  // For places with no localisation scope above them: the platform's language.
  static B5Strings forPlatformLocale();

  const std::string& languageCode() const { return language_; }

  // Throws kit::ArgumentError naming the key when the table lacks it.
  std::string_view text(std::string_view key) const;
  static bool hasKey(std::string_view key);

  // A known Polish failure sentence carried by a kit::StateError shows translated; anything else shows
  // the text of "operationUnconfirmed".
  std::string_view failure(const std::exception& error) const;
  std::string_view failure(const std::exception_ptr& error) const;

  // The text of prefix + code when the table holds it, else of `fallbackKey` (which must exist), so an
  // unknown backend code never breaks a screen.
  std::string_view composedText(std::string_view prefix, std::string_view code,
                                std::string_view fallbackKey = "operationUnconfirmed") const;

  // True for the Polish failure sentences `failure` translates.
  static bool isKnownFailureSentence(std::string_view message);

 private:
  std::string language_;
};

// Every occurrence of "{name}" in `text` replaced by `value`; other placeholders stay as written.
std::string fillPlaceholder(std::string_view text, std::string_view name, std::string_view value);

}  // namespace talvaris
