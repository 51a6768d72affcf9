// The product's text tables: each speaks the scope's language, the lookups that need a scope fail without
// one, and an area table chooses German for any other localisation class.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/commerce/texts/talvaris_catalog_strings.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"
#include "src/legal/platform_legal_documents.h"
#include "src/legal/texts/legal_keyed_texts.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/modules/maintenance/texts/maintenance_strings.h"
#include "src/modules/service_history/texts/service_history_strings.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"

namespace talvaris {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using kit::ui::WidgetTester;

TEST(AreaStrings, ChooseGermanForAnyOtherLocalizationClass) {
  // A localisation class of its own, derived straight from the base; localeName is all it has to
  // override to be usable.
  class AppLocalizationsCustom final : public AppLocalizations {
   public:
    std::string_view localeName() const override { return "xx"; }
  };
  const AppLocalizationsCustom custom;
  // "Modell" tells German from the other two languages, which both say "Model"; "Modulkatalog"
  // likewise differs from "Katalog modułów" and "Module catalog".
  EXPECT_EQ(devices::DeviceStrings(custom).columnModel(), "Modell");
  EXPECT_EQ(TalvarisCatalogStrings(custom).title(), "Modulkatalog");
}

TEST(TextTablesOf, EveryTableSpeaksTheScopeLanguage) {
  struct Case {
    const char* locale;
    std::vector<std::string> expected;
  };
  // The expected texts stand in the order of the lookups in the builder below, ten for each
  // language. A new lookup needs its text at the same position in every row.
  const std::vector<Case> cases = {
      {"pl",
       {"Regulamin", "Regulamin", "Rozpocznij pracę", "Model", "1 dzień po terminie", "Historia serwisowa",
        "Katalog modułów", "Właściciel", "poniedziałek", "pl"}},
      {"en",
       {"Terms of service", "Terms of service", "Start working", "Model", "1 day overdue", "Service history",
        "Module catalog", "Owner", "Monday", "en"}},
      {"de",
       {"Nutzungsbedingungen", "Nutzungsbedingungen", "Mit der Arbeit beginnen", "Modell", "1 Tag überfällig",
        "Servicehistorie", "Modulkatalog", "Inhaber", "Montag", "de"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    WidgetTester tester({.locale = c.locale});
    // The lookups run inside a build, since they find their language through the BuildContext; the
    // tester's locale option sets which one that is.
    tester.pumpWidget(make<kit::ui::Builder>([](BuildContext& context) -> WidgetPtr {
      // Some arguments pick a form: one day overdue takes the singular ("1 day overdue"), and
      // weekday 1 is Monday.
      std::vector<std::string> shown = {
          std::string(LegalTexts::ofScope(context).text("adminLegalTerms")),
          std::string(platformLegalDocumentLabel(context, PlatformLegalDocumentKey::terms)),
          std::string(PublicOfferStrings::of(context).text("startWork")),
          std::string(devices::DeviceStrings::of(context).columnModel()),
          maintenance::MaintenanceStrings::of(context).dueDaysOverdue(1),
          std::string(service_history::ServiceHistoryStrings::of(context).title()),
          std::string(TalvarisCatalogStrings::of(context).title()),
          std::string(TalvarisOrganizationContextStrings::of(context).roleLabel("owner")),
          B5Formats::of(context).weekday(1),
          std::string(AppLocalizations::of(context).localeName()),
      };
      kit::ui::WidgetList children;
      // Each text becomes a widget of its own, so texts() returns them one by one in lookup order
      // and a single comparison covers them all. The strings are moved out; shown is not to be
      // read afterwards.
      for (std::string& text : shown) children.push_back(make<kit::ui::Text>(std::move(text)));
      return make<kit::ui::Column>(std::move(children));
    }));
    EXPECT_EQ(tester.texts(), c.expected);
  }
}

TEST(TextTablesOf, LookupsThatNeedAScopeFailWithoutOne) {
  struct Case {
    const char* name;
    std::function<void(BuildContext&)> lookup;
  };
  // The name is also the start of the expected message. DeviceStrings::of stands under
  // "AppLocalizations::of" because it is that lookup which reports the missing scope.
  const std::vector<Case> cases = {
      {"LegalTexts::ofScope", [](BuildContext& c) { LegalTexts::ofScope(c); }},
      {"PublicOfferStrings::of", [](BuildContext& c) { PublicOfferStrings::of(c); }},
      {"AppLocalizations::of", [](BuildContext& c) { AppLocalizations::of(c); }},
      {"AppLocalizations::of", [](BuildContext& c) { devices::DeviceStrings::of(c); }},
      {"B5Formats::of", [](BuildContext& c) { B5Formats::of(c); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    // The builder is set as the root itself instead of going through pumpWidget, so there is no
    // localisation scope above it.
    tester.root().setRootWidget(make<kit::ui::Builder>([&c](BuildContext& context) -> WidgetPtr {
      c.lookup(context);
      return make<kit::ui::Text>("built");
    }));
    tester.pump();
    // The lookup fails before the builder returns its widget, so this text must not appear.
    EXPECT_FALSE(tester.exists(kit::ui::find::text("built")));
    // A failure during a build does not come out of pump(); the tester collects it, and it has to
    // be taken from there.
    const std::vector<kit::ui::UiError> errors = tester.takeErrors();
    // Stops the test unless there is exactly one error, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(std::string(c.name) + " needs a localisation scope"), std::string::npos)
        << errors[0].message;
  }
}

}  // namespace
}  // namespace talvaris
