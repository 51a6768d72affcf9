// The app's texts in each of its languages, for the text tests.
//
//   EXPECT_EQ(DeviceStrings(talvaris::testing::de()).columnModel(), "Modell");
#pragma once

#include "src/l10n/app_localizations.h"

namespace talvaris::testing {

inline const AppLocalizations& pl() {
  return *lookupAppLocalizations("pl");
}
inline const AppLocalizations& en() {
  return *lookupAppLocalizations("en");
}
inline const AppLocalizations& de() {
  return *lookupAppLocalizations("de");
}

}  // namespace talvaris::testing
