// The IT utilities' shared form: its options and file slots, the run button's enabling, removing files, a
// pending choice locking the controls, the desktop engine's refusal and the run input.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/it_utilities/view/it_utility_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::it_utilities {
namespace {

using namespace talvaris::testing::screen_test_names;

// An engine whose file choices wait until the test answers them.
class PickingEngine final : public UtilityBrowserEngine {
 public:
  // The form hands its input to `binding.run`, which the harness only records, so pressing the run
  // button in these tests does not lead here.
  kit::Future<Json> runUtility(std::string_view, const Json&) override {
    return kit::Future<Json>::failed(std::make_exception_ptr(kit::FormatError("browserUnavailable")));
  }
  kit::Future<std::vector<PickedFile>> pickUtilityFiles(std::string_view, std::size_t slot) override {
    slots.push_back(slot);
    // One completer per call, so an index into `pending` is the order of the calls and not the
    // slot: when slots 0, 1 and 1 are asked for, pending[2] belongs to the second request for slot
    // 1.
    pending.emplace_back();
    return pending.back().future();
  }
  void openPage(const std::string& address) override { opened.push_back(address); }
  std::vector<std::size_t> slots;
  std::vector<kit::Completer<std::vector<PickedFile>>> pending;
  std::vector<std::string> opened;
};

// The callbacks and the page builder capture `this`, so a harness must stay where it was built and
// may not be copied or moved.
struct FormHarness {
  FormHarness(const char* key, std::shared_ptr<UtilityBrowserEngine> engine, const char* language = "en")
      : tool(std::make_shared<const ItUtilityTool>(
            *findUtilityDefinition(key),
            ItUtilityOptions{.engine = std::move(engine), .siteUrl = "https://talvaris.test"})) {
    // Both callbacks are set before pumpWidget, because the first build already reads the binding.
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.invalidateInput = [this] { ++invalidations; };
    tester.pumpWidget(kit::ui::make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, language](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<material::Scaffold>(
              material::ScaffoldOptions{.body = tool->presentation()->buildInput(binding, language)});
        }}));
    tester.pumpAndSettle();
  }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  // Returns whether the press hit something and rebuilds the form before returning. A choice it
  // started stays pending until the test completes it.
  bool tap(const std::string& key) {
    const bool tapped = tester.tap(find::byKey(Key(key)));
    tester.pumpAndSettle();
    return tapped;
  }
  std::shared_ptr<const ItUtilityTool> tool;
  ToolInputBinding binding;
  std::vector<Json> runs;
  int invalidations = 0;
  // Last member, so it is destroyed first, while the tool, the binding and the lists that its
  // widgets refer to still exist.
  kit::ui::WidgetTester tester{{.surfaceSize = {900, 1200}}};
};

TEST(UtilityForm, TheEnvComparisonRunsOnceTheTwoRequiredSlotsHoldFiles) {
  auto engine = std::make_shared<PickingEngine>();
  FormHarness form("env_compare", engine);
  EXPECT_TRUE(form.tester.exists(
      find::text("Files are processed in this tab. Download the result before closing it.")));
  for (const char* label :
       {"Choose file — Template", "Choose file — Environment 1", "Choose file — Environment 2"})
    EXPECT_TRUE(form.tester.exists(find::text(label))) << label;
  // env_compare has no options, hence no drop-down here and an empty "options" object in the run
  // input below.
  EXPECT_EQ(form.tester.count(find::byType<material::DropdownButton<std::string>>()), 0u);
  EXPECT_FALSE(form.enabled("utility-run"));

  // `pending.back()` is the completer created by the press just made. The ASSERT leaves only this
  // lambda, not the test that calls it.
  const auto choose = [&](std::size_t slot, std::vector<PickedFile> files) {
    ASSERT_TRUE(form.tap("utility-pick-" + std::to_string(slot)));
    engine->pending.back().complete(std::move(files));
    form.tester.pumpAndSettle();
  };
  choose(0, {{"template.env", "A=\nB=\n"}});
  EXPECT_EQ(form.tester.textOf(find::byKey(Key("utility-files-0"))), "template.env");
  // The template alone is not enough; slot 1 is required as well, while slot 2 may stay empty.
  EXPECT_FALSE(form.enabled("utility-run"));
  choose(1, {{"prod.env", "A=1\n"}});
  EXPECT_TRUE(form.enabled("utility-run"));
  // One invalidation for each choice that brought files.
  EXPECT_EQ(form.invalidations, 2);
  // An empty answer changes nothing.
  choose(2, {});
  // A cancelled choice adds no file line, and since the input is the same as before, the host is
  // not told of a change.
  EXPECT_FALSE(form.tester.exists(find::byKey(Key("utility-files-2"))));
  EXPECT_EQ(form.invalidations, 2);

  ASSERT_TRUE(form.tap("utility-run"));
  ASSERT_EQ(form.runs.size(), 1u);
  // The slot without files is still there as an empty array, so that a group's position always
  // names its slot.
  EXPECT_EQ(
      form.runs[0],
      Json::parse(R"({"groups":[[{"name":"template.env","bytes":")" +
                  kit::base64Encode(std::string_view("A=\nB=\n")) + R"("}],[{"name":"prod.env","bytes":")" +
                  kit::base64Encode(std::string_view("A=1\n")) + R"("}],[]],"options":{}})"));
  EXPECT_EQ(form.tool->validateInput(form.runs[0]).isValid(), true);

  // A second choice for a slot replaces its files; removing a required slot's files disables the run.
  choose(1, {{"a.env", "x"}, {"b.env", "y"}});
  // The new files take the place of "prod.env" and are not added to it; several names in one slot
  // are joined with ", ".
  EXPECT_EQ(form.tester.textOf(find::byKey(Key("utility-files-1"))), "a.env, b.env");
  ASSERT_TRUE(form.tap("utility-remove-1"));
  EXPECT_FALSE(form.tester.exists(find::byKey(Key("utility-files-1"))));
  EXPECT_FALSE(form.enabled("utility-run"));
  // Two first choices, one replacement and one removal make four; the empty answer did not count.
  EXPECT_EQ(form.invalidations, 4);

  // The guide opens the utility's page on the site.
  ASSERT_TRUE(form.tap("utility-guide"));
  // The address is built from the site, the form's language, a fixed path part and the utility's
  // own page name.
  EXPECT_EQ(engine->opened, std::vector<std::string>{"https://talvaris.test/en/narzedzia/compare-env-files"});
}

TEST(UtilityForm, APendingChoiceLocksEveryControl) {
  auto engine = std::make_shared<PickingEngine>();
  FormHarness form("env_compare", engine);
  ASSERT_TRUE(form.tap("utility-pick-0"));
  // With no files chosen the run button would be disabled anyway; it is the three file buttons
  // that show the lock.
  for (const char* key : {"utility-pick-0", "utility-pick-1", "utility-pick-2", "utility-run"})
    EXPECT_FALSE(form.enabled(key)) << key;
  // A second press finds the buttons without an action: nothing more is asked of the engine.
  EXPECT_FALSE(form.tester.widget<material::OutlinedButton>(find::byKey(Key("utility-pick-1")))->enabled());
  // Only the first press reached the engine.
  EXPECT_EQ(engine->slots, std::vector<std::size_t>{0});
  // The guide is not tied to the lock.
  EXPECT_TRUE(form.enabled("utility-guide"));
  engine->pending[0].complete({{"t.env", "A="}});
  form.tester.pumpAndSettle();
  EXPECT_TRUE(form.enabled("utility-remove-0"));
  ASSERT_TRUE(form.tap("utility-pick-1"));
  // The lock covers the files of other slots too: nothing can be removed from slot 0 while slot 1
  // is being chosen.
  EXPECT_FALSE(form.enabled("utility-remove-0"));
  ASSERT_EQ(engine->pending.size(), 2u);
  // The message of a FormatError is the failure code, which the form looks up as a text in its
  // language.
  engine->pending[1].completeError(std::make_exception_ptr(kit::FormatError("utilityTimeout")));
  form.tester.pumpAndSettle();
  // A failed choice must release the lock just as a successful one does, or the form would stay
  // unusable.
  EXPECT_TRUE(form.enabled("utility-pick-2"));
  EXPECT_EQ(form.tester.textOf(find::byKey(Key("utility-error"))), "Time limit reached. Try a smaller file.");
  // A failed choice keeps the files chosen so far; an error that is no refusal reads as invalidInput.
  EXPECT_EQ(form.tester.textOf(find::byKey(Key("utility-files-0"))), "t.env");
  ASSERT_TRUE(form.tap("utility-pick-1"));
  // Not a FormatError, so its message "gone" is not shown to the user.
  engine->pending[2].completeError(std::make_exception_ptr(std::runtime_error("gone")));
  form.tester.pumpAndSettle();
  EXPECT_EQ(form.tester.textOf(find::byKey(Key("utility-error"))), "Check the selected files and settings.");
  // Removing files clears the error line.
  ASSERT_TRUE(form.tap("utility-remove-0"));
  EXPECT_FALSE(form.tester.exists(find::byKey(Key("utility-error"))));
}

TEST(UtilityForm, OnTheDesktopChoosingAFileShowsTheWorkshopNotice) {
  for (const auto& [language, notice] :
       {std::pair{"en", "Reload the running workshop."}, std::pair{"de", "Die aktive Werkstatt neu laden."},
        std::pair{"pl", "Odśwież stronę uruchomionego warsztatu."}}) {
    SCOPED_TRACE(language);
    FormHarness form("env_compare", std::make_shared<DesktopUtilityBrowserEngine>(), language);
    ASSERT_TRUE(form.tap("utility-pick-0"));
    EXPECT_EQ(form.tester.textOf(find::byKey(Key("utility-error"))), notice);
    // The run button is disabled for want of files, while the file button is enabled again and the
    // user can retry.
    EXPECT_FALSE(form.enabled("utility-run"));
    EXPECT_TRUE(form.enabled("utility-pick-0"));
    // A refused choice leaves the input unchanged, so the host hears nothing.
    EXPECT_EQ(form.invalidations, 0);
  }
}

TEST(UtilityForm, TheFirstValueOfEachOptionIsPreselected) {
  auto engine = std::make_shared<PickingEngine>();
  FormHarness form("text_encoding", engine, "de");
  EXPECT_TRUE(form.tester.exists(find::text("Quellkodierung")));
  EXPECT_TRUE(form.tester.exists(find::text("UTF-8")));
  // The screen shows translated labels, but the run input below carries the plain values "utf-8"
  // and "no", which do not depend on the language.
  EXPECT_TRUE(form.tester.exists(find::text("Ohne BOM")));
  ASSERT_TRUE(form.tap("utility-pick-0"));
  // A lone 0xB9 is not valid UTF-8. The form still allows the run: whether a slot holds files
  // decides that, not what is in them.
  engine->pending.back().complete({{"alt.txt", "\xB9"}});
  form.tester.pumpAndSettle();
  ASSERT_TRUE(form.tap("utility-run"));
  ASSERT_EQ(form.runs.size(), 1u);
  EXPECT_EQ(form.runs[0]["options"], Json::parse(R"({"encoding":"utf-8","bom":"no"})"));

  // A choice sets the option and tells the host the input changed.
  const int before = form.invalidations;
  const auto* encoding =
      form.tester.widget<material::DropdownButton<std::string>>(find::byKey(Key("utility-option-encoding")));
  ASSERT_NE(encoding, nullptr);
  // Calling an empty function would throw, so the handler is checked first. The test then calls it
  // directly and does not open the menu.
  ASSERT_TRUE(encoding->options.onChanged);
  encoding->options.onChanged("windows-1250");
  form.tester.pumpAndSettle();
  EXPECT_EQ(form.invalidations, before + 1);
  EXPECT_TRUE(form.tester.exists(find::text("Windows-1250")));
  // The file chosen earlier survives the change of an option, so the run button works at once.
  ASSERT_TRUE(form.tap("utility-run"));
  // Only the changed option differs; "bom" keeps its preselected value.
  EXPECT_EQ(form.runs.back()["options"], Json::parse(R"({"encoding":"windows-1250","bom":"no"})"));
  EXPECT_TRUE(form.tool->validateInput(form.runs.back()).isValid());
}

// A host running the tool disables the form; another utility starts with its own fresh state.
TEST(UtilityForm, ADisabledBindingDisablesTheControls) {
  auto engine = std::make_shared<PickingEngine>();
  FormHarness form("json_patch", engine);
  // The harness has already built the form with an enabled binding, so the change shows only after
  // the page is pumped again below.
  form.binding.enabled = false;
  form.tester.pumpWidget(kit::ui::make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [&form](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<material::Scaffold>(
            material::ScaffoldOptions{.body = form.tool->presentation()->buildInput(form.binding, "en")});
      }}));
  form.tester.pumpAndSettle();
  // No files are chosen, so the run button would be off in any case; the two file buttons are what
  // proves that the binding disables the form.
  EXPECT_FALSE(form.enabled("utility-pick-0"));
  EXPECT_FALSE(form.enabled("utility-pick-1"));
  EXPECT_FALSE(form.enabled("utility-run"));
}

}  // namespace
}  // namespace talvaris::it_utilities
