// The language a screen speaks: the language code of the nearest localisation scope (kit::ui::LocaleScope),
// in canonical form, read with a dependency so that the screen rebuilds when the language changes.
//
//   std::optional<std::string> language = talvaris::scopeLanguageCode(context);   // "pl", or none
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

// The nearest scope's language code, or none when no scope is above `context`.
std::optional<std::string> scopeLanguageCode(kit::ui::BuildContext& context);

// The same where a scope must exist: throws kit::StateError naming `lookup` when there is none.
std::string requiredScopeLanguageCode(kit::ui::BuildContext& context, std::string_view lookup);

// The language subtag of a tag, lower-cased, with deprecated ISO 639 codes replaced by their current ones
// ("iw" becomes "he", "in" becomes "id"); "pl-PL" gives "pl".
std::string canonicalLanguageCode(std::string_view tag);

}  // namespace talvaris
