// The base of the area text tables: a column chosen once from the localisation object's class. An area
// table's rows and getters come from its `<area>_texts.inc` (see text_table.h).
//
//   DeviceStrings(*lookupAppLocalizations("de")).columnModel();   // "Modell" (src/modules/devices/texts)
#pragma once

#include <string_view>

#include "src/l10n/app_localizations.h"
#include "src/l10n/text_table.h"

namespace talvaris {

class AreaStrings {
 public:
  explicit AreaStrings(const AppLocalizations& localizations) : column_(areaTextColumn(localizations)) {}

  // 0 Polish, 1 English, 2 German.
  int column() const { return column_; }

 protected:
  std::string_view pick(const TextTableEntry& entry) const { return entry.inColumn(column_); }

 private:
  int column_;
};

}  // namespace talvaris
