// Offscreen screenshots of the sheet-part dialog opened from a project's parts section for a part made by
// hand, with a stand-in of the sheet-metal designer (the designer itself is a tool of its own) showing the
// sheet document it was handed, in the light theme, in Polish and in English
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/project_parts/logic/part_sheet_support.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/project_parts/testing/project_part_fakes.h"
#include "src/modules/project_parts/ui/project_parts_section.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/sheet_parts/ui/sheet_part_creator.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_manifest.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::sheet_parts {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using namespace project_parts::testing;

// A stand-in of the sheet-metal designer: it shows the sheet document its launch service handed over.
std::shared_ptr<const TalvarisTool> standInDesigner() {
  // The tool is made of a manifest, a page builder and a text lookup. The key must be the one the
  // sheet-part dialog looks up, and the page depends on nothing but its input binding and
  // language.
  return std::make_shared<talvaris::testing::PageTool>(
      ToolManifest({.key = ToolKey("sheet_metal"),
                    .productVersion = "2.1.3",
                    .nameKey = "sheet_metal.name",
                    .descriptionKey = "sheet_metal.description",
                    .accessModes = {ToolAccessMode::anonymous, ToolAccessMode::signedIn},
                    .inputSchemaId = "sheet_metal.input",
                    .inputSchemaVersion = 4,
                    .outputSchemaId = "sheet_metal.output",
                    .outputSchemaVersion = 4,
                    .maxInputBytes = 4194304,
                    .maxOutputBytes = 33554432}),
      [](const ToolInputBinding& binding, const std::string& language) -> WidgetPtr {
        const bool pl = language == "pl";
        kit::ui::WidgetList lines{
            make<kit::ui::Text>(pl ? "Kreator blach (wersja zastępcza)" : "Sheet-metal designer (stand-in)")};
        // The cast gives null when the service is missing or of another type, and a binding
        // without external services gives null too. The page then shows its title alone, so a lost
        // handover appears as a missing line that the screenshot's finder reports.
        const auto launch = binding.externalServices
                                ? std::dynamic_pointer_cast<sheet_metal::SheetLaunchService>(
                                      binding.externalServices->find("sheet_launch"))
                                : nullptr;
        if (launch && launch->specification()) {
          const Json& spec = launch->specification()->toJson();
          // Puts the values on one line that a finder can match whole. For quantity 4, a 100 by 60
          // outline, S235 and 2.5 the English text after the name reads "4 pcs · 100 × 60 mm ·
          // S235 · 2.5 mm". The leading std::string makes the plus signs join strings and not
          // pointers.
          lines.push_back(make<kit::ui::Text>(
              std::string(spec["name"].asString()) + " · " + kit::json::compact(spec["quantity"]) +
              (pl ? " szt. · " : " pcs · ") + kit::json::compact(spec["outer"]["width"]) + " × " +
              kit::json::compact(spec["outer"]["height"]) + " mm · " +
              std::string(spec["material"].asString()) + " · " + kit::json::compact(spec["thickness"]) +
              " mm"));
        }
        return make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(16),
            make<kit::ui::Column>(
                std::move(lines),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
      },
      [](const std::string& key, const std::string& language) -> std::string {
        // Any key other than the name gets the description, which is enough for the two keys the
        // manifest declares.
        if (key == "sheet_metal.name") return language == "pl" ? "Kreator blach" : "Sheet-metal designer";
        return language == "pl" ? "Część z blachy: zarys, otwory i eksport."
                                : "A sheet part: outline, cuts and export.";
      });
}

// Holds the one path both pictures take: set up the providers, sign in, show the parts section,
// open the dialog, grab the picture. Each call to render builds its own fakes, so nothing carries
// over from one language to the next.
class SheetPartScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static kit::qt::testing::Picture render(const std::string& language,
                                          const std::vector<kit::ui::Finder>& shows) {
    PartsTestSources sources;
    // The fallback reply lists a single part without output, so the designer must start from the
    // blank 100 by 60 sheet. The new name lets the picture show that the part's own name reached
    // the document.
    sources.parts->listResults.fallback = partPage(
        {project_parts::ProjectPart::fromJson(withMember(partJson(1), "name", "Osłona wentylatora"))});
    auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
    // The account's id is the same one given to the tool session below, so the backend and the
    // tools see one user.
    backend->addUserWithId("0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d", "anna@serwis-termo.pl", "correct-horse-9");
    std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
    auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    std::vector<kit::Override> overrides = sources.overrides();
    // The cast to the interface gives the override the pointer type the provider holds, not that
    // of the fake. The preferences and session overrides convert for the same reason.
    overrides.push_back(appFilePickerProvider.overrideWithValue(
        std::static_pointer_cast<kit::FilePicker>(std::make_shared<kit::testing::FakeFilePicker>())));
    // The tool page's language picker shows the screenshot's language.
    overrides.push_back(localPreferencesProvider.overrideWithValue(
        std::shared_ptr<kit::Preferences>(std::make_shared<kit::testing::InMemoryPreferences>(
            std::map<std::string, std::string>{{"talvaris.ui_language", "choice:" + language}}))));
    // The language is set in the platform tag as well as in the stored choice above, so both
    // sources agree.
    overrides.push_back(platformLanguageTagProvider.overrideWithValue(language));
    overrides.push_back(backendClientProvider.overrideWithValue(client));
    overrides.push_back(
        talvarisToolSessionPortProvider.overrideWithValue(std::shared_ptr<ToolSessionPort>(session)));
    overrides.push_back(talvarisToolRegistryProvider.overrideWithValue(std::make_shared<const ToolRegistry>(
        std::vector<std::shared_ptr<const TalvarisTool>>{standInDesigner()})));
    // The section needs both of these: the binding supplies the tool that opens, and the predicate
    // decides which parts it may open. The predicate is bound here by hand because the test does
    // not load the parts module's own entry.
    overrides.push_back(sheetPartCreatorBinding());
    overrides.push_back(project_parts::projectPartToolEditorSupportProvider.overrideWithValue(
        project_parts::ProjectPartToolEditorSupport(&project_parts::canEditProjectPartInSheet)));
    talvaris::testing::ScreenshotHost app("sheet-part", {1280, 900}, overrides);
    // Signing in is asynchronous, so the event loop runs until the reply is ready. This comes
    // before the section is shown, which then starts with a signed-in client.
    auto signing = client->auth().signInWithPassword("anna@serwis-termo.pl", "correct-horse-9");
    EXPECT_TRUE(kit::qt::testing::runUntilReady(signing));
    // The tool session is a separate port that does not follow the backend client here, so it is
    // signed in by hand.
    session->signIn("0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d", 1);
    const auto screen = [] {
      // The Consumer supplies the ref that watchScopeRecord needs to get the scope handed to the
      // section.
      return make<kit::ui::Consumer>([](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        return make<kit::ui::SingleChildScrollView>(
            make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24),
                                   make<project_parts::ProjectPartsSection>(
                                       watchScopeRecord(ref), projects::testing::projectIdOf(1), true)));
      });
    };
    talvaris::testing::showOnScaffold(app, screen, nullptr, language);
    // The order matters: the part is tapped first, and then the creator button keyed by the same
    // part's id. Each tap is checked, so a missing target is reported at its own step and not just
    // as a wrong picture.
    EXPECT_TRUE(talvaris::testing::tapOnScreen(app, find::semanticsId("part-" + partUuidOf(1))));
    EXPECT_TRUE(
        talvaris::testing::tapOnScreen(app, find::byKey(kit::ui::Key("part-creator-" + partUuidOf(1)))));
    // Lets the event loop run for 600 ms so that the dialog can open and settle before the picture
    // is taken.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(SheetPartScreenshots, TheDialogOfAPartMadeByHandInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // The expected line draws on both sources of the merged document: the name, 4 pieces, S235 and
    // 2.5 mm come from the part, 100 × 60 from the blank sheet. The language is part of the file
    // name, so the second picture does not overwrite the first.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language,
               {find::text(language == "pl" ? "Kreator blach (wersja zastępcza)"
                                            : "Sheet-metal designer (stand-in)"),
                find::text(language == "pl" ? "Osłona wentylatora · 4 szt. · 100 × 60 mm · S235 · 2.5 mm"
                                            : "Osłona wentylatora · 4 pcs · 100 × 60 mm · S235 · 2.5 mm")}),
        path("sheet-part-dialog-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::sheet_parts
