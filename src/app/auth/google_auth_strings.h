// GoogleAuthStrings: the texts of Google sign-in and of the signed-out legal links, in pl, en and de
// ("pl" and "de" by name, English for every other language). The "unsupported" text names the web
// application's host.
//
//   talvaris::GoogleAuthStrings("de", host).text("continue");   // "Mit Google fortfahren"
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class GoogleAuthStrings {
 public:
  GoogleAuthStrings(std::string languageCode, std::string webAppHost)
      : language_(std::move(languageCode)), webAppHost_(std::move(webAppHost)) {}
  // The language of the nearest localisation scope, "en" without one.
  static std::string languageOf(kit::ui::BuildContext& context);

  const std::string& languageCode() const { return language_; }
  // A key outside the table is a kit::ArgumentError naming it.
  std::string text(std::string_view key) const;

 private:
  std::string language_;
  std::string webAppHost_;
};

// The rows of google_auth_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> googleAuthTextTable();

}  // namespace talvaris
