// AppLocalizations: the localisation object of a scope, one concrete class per interface language. The
// area text tables choose their texts by its class: Polish, English, and German for any other class.
//
//   auto l10n = talvaris::lookupAppLocalizations("pl");
//   talvaris::maintenance::MaintenanceStrings(*l10n).dueDaysOverdue(3);   // "3 dni po terminie"
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;
  // The object of the nearest localisation scope's language; no scope is a kit::StateError and a language
  // other than "pl", "en" or "de" a kit::ArgumentError (the root scope never carries one).
  static const AppLocalizations& of(kit::ui::BuildContext& context);
  // "pl", "en" or "de".
  virtual std::string_view localeName() const = 0;
  // The count followed by the Polish "days overdue" text of its plural category.
  virtual std::string maintenanceDueDaysOverdue(int count) const;
};

class AppLocalizationsPl final : public AppLocalizations {
 public:
  std::string_view localeName() const override { return "pl"; }
  std::string maintenanceDueDaysOverdue(int count) const override;
};

class AppLocalizationsEn final : public AppLocalizations {
 public:
  std::string_view localeName() const override { return "en"; }
};

class AppLocalizationsDe final : public AppLocalizations {
 public:
  std::string_view localeName() const override { return "de"; }
};

// The shared object for "pl", "en" or "de"; any other language throws kit::ArgumentError (the scope
// never offers one).
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(std::string_view languageCode);
// True for "de", "en" and "pl" (by their language part).
bool isSupportedAppLocalization(std::string_view languageTag);

// The column an area table uses for this object: 0 Polish, 1 English, 2 German (any other class).
int areaTextColumn(const AppLocalizations& localizations);

}  // namespace talvaris
