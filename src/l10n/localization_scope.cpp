// Reading the localisation scope's language.
#include "src/l10n/localization_scope.h"

#include <array>
#include <utility>

#include "kit/core/errors.h"
#include "kit/ui/build_context.h"
#include "kit/ui/media_query.h"
#include "src/l10n/supported_app_locale.h"

namespace talvaris {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDeprecatedLanguages = {{
    {"in", "id"},
    {"iw", "he"},
    {"ji", "yi"},
    {"jw", "jv"},
    {"mo", "ro"},
    {"tl", "fil"},
}};

}  // namespace

std::string canonicalLanguageCode(std::string_view tag) {
  std::string language = languagePartOf(tag);
  for (const auto& [deprecated, current] : kDeprecatedLanguages) {
    if (language == deprecated) return std::string(current);
  }
  return language;
}

std::optional<std::string> scopeLanguageCode(kit::ui::BuildContext& context) {
  const auto* scope = context.dependOnInheritedWidgetOfExactType<kit::ui::LocaleScope>();
  if (scope == nullptr) return std::nullopt;
  return canonicalLanguageCode(scope->language);
}

std::string requiredScopeLanguageCode(kit::ui::BuildContext& context, std::string_view lookup) {
  std::optional<std::string> language = scopeLanguageCode(context);
  if (!language) throw kit::StateError(std::string(lookup) + " needs a localisation scope above the widget.");
  return *std::move(language);
}

}  // namespace talvaris
