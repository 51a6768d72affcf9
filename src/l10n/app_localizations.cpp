// The localisation objects and the Polish plural rule.
#include "src/l10n/app_localizations.h"

#include "kit/core/errors.h"
#include "kit/intl/plural_rules.h"
#include "src/core/text_table.h"
#include "src/l10n/b5_strings.h"
#include "src/l10n/localization_scope.h"
#include "src/l10n/supported_app_locale.h"

namespace talvaris {

// English and German don't override this, so they show the Polish sentence too. The call on a
// temporary Polish object reaches its override and can't recurse.
std::string AppLocalizations::maintenanceDueDaysOverdue(int count) const {
  return AppLocalizationsPl().maintenanceDueDaysOverdue(count);
}

std::string AppLocalizationsPl::maintenanceDueDaysOverdue(int count) const {
  // In Polish only 1 falls in the category one; 3 (few) and 21 (many) share the plural row.
  const bool one = kit::intl::pluralCategory(count, "pl") == kit::intl::PluralCategory::one;
  const char* text =
      polishText(b5StringsTable(), one ? "maintenanceDueOneDayOverdue" : "maintenanceDueDaysOverdue");
  return fillPlaceholder(text, "count", std::to_string(count));
}

std::shared_ptr<const AppLocalizations> lookupAppLocalizations(std::string_view languageCode) {
  // Built once, on the first call, and held by these statics until program exit; of() relies on
  // that when it returns a reference through a temporary pointer.
  static const auto pl = std::make_shared<const AppLocalizationsPl>();
  static const auto en = std::make_shared<const AppLocalizationsEn>();
  static const auto de = std::make_shared<const AppLocalizationsDe>();
  const std::string language = languagePartOf(languageCode);
  if (language == "pl") return pl;
  if (language == "en") return en;
  if (language == "de") return de;
  throw TextArgumentError("locale", std::string(languageCode),
                          "No localizations for language: " + std::string(languageCode));
}

// Must accept the same languages as lookupAppLocalizations, so that a tag approved here doesn't
// make the lookup throw.
bool isSupportedAppLocalization(std::string_view languageTag) {
  const std::string language = languagePartOf(languageTag);
  return language == "pl" || language == "en" || language == "de";
}

// The class decides, not localeName(): a new subclass would read the German column until it gets
// its own case here.
int areaTextColumn(const AppLocalizations& localizations) {
  if (dynamic_cast<const AppLocalizationsPl*>(&localizations) != nullptr) return 0;
  if (dynamic_cast<const AppLocalizationsEn*>(&localizations) != nullptr) return 1;
  return 2;
}

const AppLocalizations& AppLocalizations::of(kit::ui::BuildContext& context) {
  // The objects are shared constants, so the reference outlives every build.
  return *lookupAppLocalizations(requiredScopeLanguageCode(context, "AppLocalizations::of"));
}

}  // namespace talvaris
