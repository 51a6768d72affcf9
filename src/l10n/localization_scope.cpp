// Reading the localisation scope's language.
#include "src/l10n/localization_scope.h"

#include "kit/core/errors.h"
#include "kit/intl/language.h"
#include "kit/ui/build_context.h"
#include "kit/ui/media_query.h"
#include "src/l10n/supported_app_locale.h"

namespace talvaris {

// Looks up the nearest LocaleScope, reduces its language tag to the canonical language subtag, and
// reports a missing scope as nullopt or, in the required variant, as a StateError.
std::string canonicalLanguageCode(std::string_view tag) {
  return kit::intl::canonicalLanguageSubtag(tag);
}

std::optional<std::string> scopeLanguageCode(kit::ui::BuildContext& context) {
  const auto* scope = context.dependOnInheritedWidgetOfExactType<kit::ui::LocaleScope>();
  // Only a missing scope gives nullopt; a scope with an empty tag gives an empty string, which the
  // required variant accepts.
  if (scope == nullptr) return std::nullopt;
  return canonicalLanguageCode(scope->language);
}

std::string requiredScopeLanguageCode(kit::ui::BuildContext& context, std::string_view lookup) {
  std::optional<std::string> language = scopeLanguageCode(context);
  if (!language) throw kit::StateError(std::string(lookup) + " needs a localisation scope above the widget.");
  return *std::move(language);
}

}  // namespace talvaris
