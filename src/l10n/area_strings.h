// The base of the area text tables: a column chosen once from the localisation object's class.
//
//   class DeviceStrings : public talvaris::AreaStrings { ... pick({"Urządzenia", "Devices", "Geräte"}) ... };
#pragma once

#include <array>
#include <string_view>

#include "src/l10n/app_localizations.h"

namespace talvaris {

class AreaStrings {
 public:
  explicit AreaStrings(const AppLocalizations& localizations) : column_(areaTextColumn(localizations)) {}

  // 0 Polish, 1 English, 2 German.
  int column() const { return column_; }

 protected:
  std::string_view pick(const std::array<std::string_view, 3>& texts) const {
    return texts[static_cast<std::size_t>(column_)];
  }

 private:
  int column_;
};

}  // namespace talvaris
