// Offscreen screenshots of the finance page, the invoice draft dialog, the connection dialog and the
// provider cards of the extensions page in the light theme, in Polish and in English, written into the
// build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/finance/testing/finance_fakes.h"
#include "src/modules/finance/ui/finance_connections.h"
#include "src/modules/finance/ui/finance_draft_dialog.h"
#include "src/modules/finance/ui/finance_section.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/organizations/scope_record.h"
#include "src/parties/model/testing/party_fixtures.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::finance {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Fixture JSON, with some values replaced, becomes connections and documents through the models'
// own fromJson, so the demo data passes the same parsing as real replies. render puts that data
// into fresh fake sources, starts a host with the provider overrides, shows one widget, opens a
// dialog over it if asked, and returns the picture. The test calls render once per screen and
// language and saves the result under a name ending in the language. Sources and host are locals
// of render, so nothing set up for one picture reaches the next.
constexpr const char* kSaldeoConnection = "cccccccc-dddd-4eee-afff-000000000001";

// Only the two values set here differ from the shared fixture; the state and the capabilities stay
// as connectionJson gives them.
FinanceConnection demoConnection() {
  kit::JsonObjectBuilder json(testing::connectionJson());
  json.set("companyName", "Serwis Termo Sp. z o.o.").set("account", "serwistermo");
  return FinanceConnection::fromJson(json.build());
}

// A second connection beside demoConnection(), in the "disconnected" state. It needs its own id
// because both are returned in one list, and its capabilities object names "pdf" alone.
FinanceConnection oldSaldeoConnection() {
  kit::JsonObjectBuilder json(testing::connectionJson(testing::kOrg, "disconnected"));
  json.set("connectionId", kSaldeoConnection)
      .set("provider", "saldeo")
      .set("companyName", "Termo Biuro Rachunkowe")
      .set("capabilities", kit::Json::object({{"pdf", true}}));
  return FinanceConnection::fromJson(json.build());
}

// A null argument means something different for each text: without a number, neither "number" nor
// "externalId" is set; without a gross, the total is an explicit JSON null; without a paid amount,
// "paidTotal" stays as the fixture has it. For n = 2 with a number, externalId is 4400 + 2 = 4402.
FinanceDocument demoDocument(int n, const char* state, const char* direction, const char* number,
                             const char* gross, const char* paid) {
  kit::JsonObjectBuilder json(testing::documentJson(n, testing::kOrg, state));
  // Both branches are made Json by hand, so a null char pointer never reaches the conversion from
  // text.
  json.set("direction", direction).set("grossTotal", gross ? kit::Json(gross) : kit::Json(nullptr));
  if (number) json.set("number", number).set("externalId", 4400 + n);
  if (paid) json.set("paidTotal", paid);
  // The comparison goes through std::string because == on two char pointers would compare
  // addresses. Only a draft gets form fields and a party reference, which the draft dialog has to
  // show.
  if (std::string(state) == "draft") {
    json.set("fields",
             kit::Json::object(
                 {{"currency", "PLN"},
                  {"issueDate", "2026-12-17"},
                  {"saleDate", "2026-12-17"},
                  {"paymentDue", "2026-12-31"},
                  {"priceBasis", "net"},
                  {"externalBuyerId", "fk-1207"},
                  {"lines", kit::Json::array({kit::Json::object({{"name", "Przegląd kotła gazowego"},
                                                                 {"quantity", "1"},
                                                                 {"unit", "usł."},
                                                                 {"unitPrice", "450.00"},
                                                                 {"taxRate", "23"}}),
                                              kit::Json::object({{"name", "Uszczelka palnika"},
                                                                 {"quantity", "2"},
                                                                 {"unit", "szt."},
                                                                 {"unitPrice", "38.50"},
                                                                 {"taxRate", "23"}})})}}))
        .set("partyRef", kit::Json::object({{"partyId", talvaris::testing::kPartyA}, {"revision", 3}}));
  }
  return FinanceDocument::fromJson(json.build());
}

// The order matters: the test opens the draft dialog with element 0 and waits for the number of
// the second document. The rows cover a missing number, a paid invoice, a purchase with a negative
// total and a document without a total.
std::vector<FinanceDocument> demoDocuments() {
  return {demoDocument(1, "draft", "sale", nullptr, "648.24", nullptr),
          demoDocument(2, "issued", "sale", "FV 41/12/2026", "1845.00", "1845.00"),
          demoDocument(3, "uncertain", "sale", nullptr, "12300.00", nullptr),
          demoDocument(4, "issued", "purchase", "FZ/2026/12/118", "-3", nullptr),
          demoDocument(5, "archived", "sale", "FV 7/11/2026", nullptr, nullptr)};
}

class FinanceScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Leaving openDialog empty gives a picture of the body alone. The finders in shows say what has
  // to be on screen for the picture to count.
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows, std::function<WidgetPtr()> body,
      const std::function<void(BuildContext&, FinanceScope)>& openDialog = {},
      kit::ui::Size size = {1280, 900}) {
    // Declared before the host, so it is destroyed after it and the fakes outlive the widgets that
    // use them.
    testing::FinanceTestSources sources;
    sources.store->connectionsFallback =
        std::vector<FinanceConnection>{demoConnection(), oldSaldeoConnection()};
    // The second value is the id of document 5, the last one in demoDocuments(); change the two
    // together.
    sources.store->documentsFallback =
        FinancePageResult{demoDocuments(), FinanceDocumentId::require(testing::documentUuidOf(5))};
    auto parties = std::make_shared<talvaris::parties::testing::FakePartyDirectory>();
    // Whatever reference is asked for, the same party comes back in a future that is already
    // complete, so the draft's buyer has a name without any waiting.
    parties->onGet = [](std::optional<OrganizationId>, PartyRef) {
      return kit::Future<PartyProjection>::ready(PartyProjection::fromJson(
          talvaris::testing::partyJson({.displayName = "Ciepłownia Miejska Sp. z o.o."})));
    };
    parties->onFindVisible = [](const talvaris::parties::testing::RecordedSearch&) {
      return kit::Future<std::vector<PartyProjection>>::ready({});
    };
    std::vector<kit::Override> overrides = sources.overrides();
    // The cast turns the fake into a pointer to the interface, the type the provider hands out.
    overrides.push_back(parties::partyDirectoryProvider.overrideWithValue(
        std::static_pointer_cast<parties::PartyDirectory>(parties)));
    // The section offers the PDF action only when a saver is bound, so one that writes nothing is
    // enough to bring it into the picture.
    overrides.push_back(financeFileSaverProvider.overrideWithValue(
        FinanceFileSaver([](std::string, std::string) { return kit::Future<void>::ready(); })));
    talvaris::testing::ScreenshotHost app("finance", size, overrides);
    // The last callback reads the scope from this host's container when it is called. It holds app
    // by reference, which is fine only because showAndGrab returns before app goes away.
    return talvaris::testing::showAndGrab(app, std::move(body), language, shows, openDialog,
                                          [&app] { return readScopeRecord(app.container()); });
  }
};

TEST_F(FinanceScreenshots, ThePageTheDialogsAndTheCardsInPolishAndEnglish) {
  // A factory, not a widget, so each render builds its own page. The empty callback still counts
  // as set, which keeps "Open extensions" on the page.
  const auto page = [] { return make<FinancePage>([] {}); };
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // Waiting for a document number as well as the section's id shows that the list has loaded,
    // not just the frame around it. EXPECT lets the remaining pictures be made after one fails.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::text("FV 41/12/2026"), find::semanticsId("finance-section")}, page),
        path("finance-page-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("finance-draft-dialog")}, page,
               [](BuildContext& home, FinanceScope scope) {
                 // Spawned, not awaited: the callback returns nothing, and the picture is taken
                 // while the dialog is still open. The height of 1700 replaces the default 900 to
                 // give the long form room.
                 kit::spawn(
                     showFinanceDraftDialog(home, std::move(scope), demoConnection(), demoDocuments()[0]));
               },
               {1280, 1700}),
        path("finance-draft-dialog-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("finance-connection-dialog")}, page,
               [](BuildContext& home, FinanceScope scope) {
                 kit::spawn(showFinanceConnectionDialog(home, std::move(scope),
                                                        FinanceConnectionProvider::saldeo, false));
               }),
        path("finance-connection-dialog-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("finance-card-fakturownia")},
               [] {
                 // The cards are not a page of their own, so they get a Scaffold, and a scroll
                 // view in case they are taller than the window.
                 return make<material::Scaffold>(material::ScaffoldOptions{
                     .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                         kit::ui::EdgeInsets::all(16), make<FinanceExtensionConnections>()))});
               }),
        path("finance-extension-cards-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::finance
