// Test-only: the parts section on a scaffold, with the part sources, a file picker and the acting context
// a screen test sets, and the finders and actions its tests use.
//
//   PartsScreens app;
//   app.start();
//   app.openPart(1);
//   app.tap("part-edit-" + partUuidOf(1));
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text_editing.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/project_parts/testing/project_part_fakes.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/project_parts/ui/project_parts_section.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/organizations/scope_record.h"

namespace talvaris::project_parts::testing {

// Mounts the parts section of project 1 in a test app and drives it by widget keys, semantics ids
// and visible text. A test first adjusts the inherited sources, the extra overrides or the
// language and then calls start, which creates the tester that the finders and actions use, so
// they work only after it. Taps and the organization switch pump until the screen settles, while
// type pumps once. The text helpers give the English texts, which match the default language.
inline std::string partsText(std::string_view key) {
  return std::string(ProjectPartStrings("en").text(key));
}
// English whatever PartsScreens::language holds, so it does not give the expected text for a
// screen in another language.
inline std::string projectsText(std::string_view key) {
  return std::string(projects::ProjectsStrings(*lookupAppLocalizations("en")).text(key));
}

struct PartsScreens : PartsTestSources {
  // Null until start, which makes a new one each time it is called.
  std::unique_ptr<kit::ui::WidgetTester> tester;
  // Kept as the interface type that the provider override takes.
  std::shared_ptr<kit::FilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  // Read once in start, so overrides added later have no effect on the running tester.
  std::vector<kit::Override> extra;
  // Filled by start and not refreshed by switchOrganization, so it keeps describing the scope the
  // section was mounted with.
  ProjectScope scope;
  std::string language = "en";

  // The fallback answer of the list is one page with part 1, so openPart(1) needs no further
  // setup.
  PartsScreens() { parts->listResults.fallback = partPage({partOf(1)}); }

  // The cast is unchecked, so picker must still hold a FakeFilePicker when this is called.
  kit::testing::FakeFilePicker& fakePicker() { return static_cast<kit::testing::FakeFilePicker&>(*picker); }

  void start(bool writable = true, const std::string& role = "owner", std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    all.push_back(appFilePickerProvider.overrideWithValue(picker));
    for (kit::Override& o : extra) all.push_back(o);
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .overrides = std::move(all)});
    // The acting context and the granted keys are set and pumped before the scope record is read;
    // reading it earlier would miss the given role.
    tester->container().read(context.notifier())->setState(projects::testing::projectContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // The home builder gets its own copy, so a rebuild mounts the section with the same scope even
    // if a test changes the member.
    const ProjectScope captured = scope;
    tester->pumpWidget(kit::ui::make<kit::ui::LocaleScope>(
        language,
        kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
            .home = [captured, writable](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
              return kit::ui::make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
                  .body = kit::ui::make<kit::ui::SingleChildScrollView>(kit::ui::make<ProjectPartsSection>(
                      captured, projects::testing::projectIdOf(1), writable))});
            }})));
    tester->pumpAndSettle();
  }
  // Another organization becomes the active one.
  void switchOrganization() {
    // Only the acting context changes here. The mounted section keeps the scope captured in start,
    // which lets a test see how it behaves when its organization is no longer the active one. The
    // role becomes owner whatever start was given.
    tester->container()
        .read(context.notifier())
        ->setState(projects::testing::projectContext("owner", kOtherOrg));
    tester->pumpAndSettle();
  }

  bool shows(const std::string& text) { return tester->exists(kit::ui::find::text(text)); }
  bool has(const std::string& key) { return tester->exists(kit::ui::find::byKey(kit::ui::Key(key))); }
  bool hasDialog(const std::string& id) { return tester->exists(kit::ui::find::semanticsId(id)); }
  bool enabled(const std::string& key) { return tester->isEnabled(kit::ui::find::byKey(kit::ui::Key(key))); }
  std::string textAt(const std::string& key) {
    return tester->textOf(kit::ui::find::byKey(kit::ui::Key(key)));
  }
  void tap(const std::string& key) {
    // A failed assertion leaves this helper only and the calling test goes on, so the key is added
    // to the message to tell which tap failed.
    ASSERT_TRUE(tester->tap(kit::ui::find::byKey(kit::ui::Key(key)))) << key;
    tester->pumpAndSettle();
  }
  void tapText(const std::string& text) {
    ASSERT_TRUE(tester->tap(kit::ui::find::text(text))) << text;
    tester->pumpAndSettle();
  }
  // What a field of the fields form holds.
  std::string fieldText(const std::string& field) {
    // A missing field also gives an empty string, so a test that expects empty text should check
    // separately that the form is open.
    const auto* input = tester->widget<kit::ui::material::TextFormField>(
        kit::ui::find::byKey(kit::ui::Key("part-field-" + field)));
    return input != nullptr && input->options.field.controller ? input->options.field.controller->text() : "";
  }
  void type(const std::string& field, const std::string& text) {
    // Looks the field up by semantics id, where fieldText uses the widget key; the form gives both
    // the same text.
    ASSERT_TRUE(tester->enterText(kit::ui::find::semanticsId("part-field-" + field), text)) << field;
    tester->pump();
  }
  // Opens the tile of part n as listed ("Wspornik n · 4") unless it is open.
  void openPart(int n, const std::string& title = "") {
    // The history key marks a tile that is already open, so a second call does nothing.
    // openPart(2) taps "Wspornik 2 · 4"; a part with another name or quantity needs its title
    // passed in.
    if (has("part-history-" + partUuidOf(n))) return;
    tapText(title.empty() ? "Wspornik " + std::to_string(n) + " · 4" : title);
  }
};

}  // namespace talvaris::project_parts::testing
