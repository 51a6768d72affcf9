// The devices' texts: getters per language, the built texts, the archive blocker message, and the table
// read through a scope.
#include "src/modules/devices/texts/device_strings.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/ui/builder.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/testing/languages.h"

namespace talvaris::devices {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using kit::ui::WidgetTester;

using talvaris::testing::de;
using talvaris::testing::en;
using talvaris::testing::pl;

// Checks the device texts through DeviceStrings objects built for one language, and once through a
// widget tree. The getters and the built texts are compared with literal wording, so a changed row
// in the text table shows up here. The archive message is driven with code lists that cover an
// empty list, single codes, pairs and repeats. The last test builds a widget under a locale
// without a table and expects the build to report an error.
TEST(DeviceStrings, GettersPerLanguage) {
  EXPECT_EQ(DeviceStrings(pl()).columnModel(), "Model");
  EXPECT_EQ(DeviceStrings(en()).columnModel(), "Model");
  EXPECT_EQ(DeviceStrings(de()).columnModel(), "Modell");
  // These two texts are the same in Polish, English and German, so one expectation serves all
  // three.
  for (const AppLocalizations* l : {&pl(), &en(), &de()}) {
    EXPECT_EQ(DeviceStrings(*l).columnStatus(), "Status");
    EXPECT_EQ(DeviceStrings(*l).emDash(), "—");
  }
  EXPECT_EQ(DeviceStrings(de()).archiveConfirmSerial("X-1"), "SN: X-1");
  EXPECT_EQ(DeviceStrings(pl()).archiveConfirmDeviceLine("Bosch", "GSR 18"), "Bosch GSR 18");
}

TEST(DeviceStrings, ArchiveBlockedMessageFollowsTheFirstMatchingRow) {
  using C = DeviceArchiveBlockerCode;
  const DeviceStrings strings(en());
  const std::string_view anotherModule =
      "Cannot archive the device right now because it is used by another module.";
  // An empty span and a lone other code must give the same message, since neither sets the request
  // or work order flag.
  EXPECT_EQ(strings.archiveBlockedMessage({}), anotherModule);
  const std::vector<C> other = {C::other};
  EXPECT_EQ(strings.archiveBlockedMessage(other), anotherModule);
  // The codes are listed in the opposite order to the message, which names the request first: the
  // flags decide, not the list order.
  const std::vector<C> requestAndOther = {C::other, C::openServiceRequest};
  EXPECT_EQ(
      strings.archiveBlockedMessage(requestAndOther),
      "Cannot archive the device because it has an open service request and is used by another module. Close "
      "the request and try again.");
  // The repeated code must not change the result; all three flags are set, which selects the row
  // for all blockers.
  const std::vector<C> all = {C::activeMachineServiceWorkOrder, C::openServiceRequest, C::other, C::other};
  // Compares just the first 71 characters, the length of the literal including its trailing blank,
  // which is enough to tell this row from the others tested here.
  EXPECT_EQ(strings.archiveBlockedMessage(all).substr(0, 71),
            "Cannot archive the device. Close the open service request, complete or ");
  const std::vector<C> workOrder = {C::activeMachineServiceWorkOrder};
  EXPECT_EQ(
      DeviceStrings(de()).archiveBlockedMessage(workOrder),
      "Das Gerät kann nicht archiviert werden, weil ein aktiver Serviceauftrag vorliegt. Schließen oder "
      "stornieren Sie den Auftrag und versuchen Sie es erneut.");
}

TEST(TextTablesOf, AppLocalizationsRefusesALanguageTheScopeNeverCarries) {
  WidgetTester tester({.locale = "fr"});
  tester.pumpWidget(make<kit::ui::Builder>([](BuildContext& context) -> WidgetPtr {
    return make<kit::ui::Text>(std::string(DeviceStrings::of(context).title()));
  }));
  // The throw inside the builder is collected by the tester instead of leaving pumpWidget; taking
  // it here also asserts that it was reported once.
  ASSERT_EQ(tester.takeErrors().size(), 1u);
}

}  // namespace
}  // namespace talvaris::devices
