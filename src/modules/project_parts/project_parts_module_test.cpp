// The project parts entry as the product lists it: the section on the project page, one store bound as
// store and comparator, the result source guarded by the live scope, the sheet-metal test, the native
// save dialog as the file saver, and no part-designing tool of its own.
#include "src/modules/project_parts/project_parts_module.h"

#include <gtest/gtest.h>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_parts/testing/project_part_json.h"
#include "src/modules/project_parts/ui/project_part_creator.h"
#include "src/modules/project_parts/ui/project_parts_section.h"

namespace talvaris::project_parts {
namespace {

using namespace testing;

// Calls the section's builder inside a pumped widget, because it needs a build context, and then
// inspects the widget it returns.
TEST(ProjectPartsEntry, PutsTheSectionOnTheProjectPage) {
  const ModuleEntry entry = moduleEntry();
  const auto sections = entry.slots.of(projects::projectDetailsSectionsSlot);
  // Ends the test on a wrong count, before sections[0] is read.
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0]->key, "project_parts");
  EXPECT_EQ(sections[0]->moduleKey, ModuleKey("projects"));
  EXPECT_EQ(sections[0]->sortOrder, 175);
  kit::ui::WidgetTester tester(kit::ui::WidgetTester::Options{});
  // Both project states are tried, since writable must be the opposite of archived; one state
  // alone would also pass with a constant.
  for (const bool archived : {false, true}) {
    SCOPED_TRACE(archived ? "an archived project" : "a live project");
    kit::Json json = projects::testing::projectJson(1);
    if (archived) json = withMember(json, "archivedAt", "2026-12-01T08:00:00Z");
    const projects::OrganizationProject project = projects::OrganizationProject::fromJson(json);
    kit::ui::WidgetPtr built;
    const auto builder = sections[0]->builder;
    // The outer widget stores the section in built and returns an empty box instead, so the
    // section is examined without being put in the tree and needs no providers. The capture by
    // reference works because built stays alive until the end of this loop pass.
    tester.pumpWidget(kit::ui::make<kit::ui::Builder>([&built, builder, project](kit::ui::BuildContext& c) {
      built = builder(c, project, {});
      return kit::ui::WidgetPtr(kit::ui::SizedBox::shrink());
    }));
    const auto* section = dynamic_cast<const ProjectPartsSection*>(built.get());
    // The cast gives null both for another widget type and for a builder that never ran, so this
    // check must precede the field reads.
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->projectId, projectUuidOf(1));
    EXPECT_EQ(section->writable, !archived);
  }
}

// Reads the bindings through a real container, as a consumer would, with a test client and a fake
// picker behind the ports.
TEST(ProjectPartsEntry, BindsOneStoreAsStoreAndComparatorAndTheHooks) {
  const ModuleEntry entry = moduleEntry();
  talvaris::testing::StoreTestWorld world;
  auto picker = std::make_shared<kit::testing::FakeFilePicker>();
  TalvarisPlatformPorts ports;
  ports.backend = world.client;
  ports.filePicker = picker;
  const ModuleContext context{ports};
  kit::ProviderContainer container(entry.storeProviders(context));
  const std::shared_ptr<ProjectPartStore> store = container.read(projectPartStoreProvider);
  ASSERT_NE(store, nullptr);
  // Casts across from the store interface to the comparator interface, which needs the object's
  // runtime type. The addresses match just when both providers hold the same object; two separate
  // stores would fail here.
  EXPECT_EQ(dynamic_cast<ProjectPartCadComparator*>(store.get()),
            container.read(projectPartCadComparatorProvider).get());
  EXPECT_NE(container.read(projectPartResultSourceProvider), nullptr);
  // Reading the unbound creator must give an empty value rather than throw.
  EXPECT_FALSE(container.read(projectPartCreatorProvider));
  const ProjectPartToolEditorSupport editable = container.read(projectPartToolEditorSupportProvider);
  // A part without a tool result can be edited in the sheet tool, while the one holding the
  // default version 2 snapshot can't.
  EXPECT_TRUE(editable(partOf(1)));
  EXPECT_FALSE(editable(ProjectPart::fromJson(partWithOutput(partJson(1), snapshotJson(1)))));

  const ProjectPartFileSaver save = container.read(projectPartFileSaverProvider);
  ASSERT_TRUE(save);
  // The answer is scripted before save is called, so it is ready when the dialog is asked.
  picker->answerSave("drawing.svg");
  kit::Future<void> saving =
      save(ProjectPartFile{.bytes = "<svg/>", .mimeType = "image/svg+xml", .safeFileName = "drawing.svg"});
  // Drives the loop until the save coroutine has finished; the checks on the future and the
  // recorded file depend on that.
  world.loop.runUntilIdle();
  EXPECT_TRUE(saving.isReady());
  ASSERT_EQ(picker->savedFiles().size(), 1u);
  EXPECT_EQ(picker->savedFiles()[0].contents, "<svg/>");
  EXPECT_EQ(picker->savedFiles()[0].options.suggestedName, "drawing.svg");
  // The filter's extension comes without its dot: "drawing.svg" gives "svg".
  EXPECT_EQ(picker->savedFiles()[0].options.filters[0].extensions, std::vector<std::string>{"svg"});
}

}  // namespace
}  // namespace talvaris::project_parts
