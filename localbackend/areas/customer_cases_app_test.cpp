// The whole application over the stand-in: the demo owner signs in, enters the demo organization, opens
// "Customer cases" from the sidebar and a demo case, uploads a PDF through the open dialog (kept in the
// stand-in's storage) and downloads it again through the save dialog under its safe name.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/areas/area_app_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/main/talvaris_main.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace find = kit::ui::find;

// The id both filters the stored document rows and completes the key of the case's entry in the
// list, so the screen and the table are checked for the same case.
constexpr const char* kFirstDemoCase = "f1c3e5a7-9b2d-4000-8000-000000000001";

struct CasesAppWorld : AppOverStandIn {
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();

  void start() {
    // The test keeps a pointer to the very picker handed to the application, which is how it can
    // set a dialog's answer and later read what was asked and saved.
    launch({1280, 1600}, [&](TalvarisEntryOptions& options) { options.ports.filePicker = picker; });
  }
  void type(const char* key, const std::string& text) {
    // A failed ASSERT returns from this helper only, so the streamed key tells which field was not
    // found.
    ASSERT_TRUE(tester->enterText(find::byKey(key), text)) << key;
    tester->pumpAndSettle();
  }
  // Reads the backend's table rather than the screen, so a file shown but not stored would not be
  // counted.
  std::vector<Json> documentsOfTheFirstCase() const {
    std::vector<Json> rows;
    for (const Json& row : backend->rows("customer_case_documents").elements())
      if (row["case_id"] == Json(kFirstDemoCase)) rows.push_back(row);
    return rows;
  }
};

TEST(CustomerCasesApp, ACaseFileIsUploadedAndDownloadedInTheRunningApplication) {
  CasesAppWorld world;
  world.start();
  world.type("login-email", "owner@demo.talvaris.test");
  world.type("login-password", "demo-owner-1");
  ASSERT_TRUE(world.tap(find::byKey("login-submit")));
  ASSERT_TRUE(world.tap(find::byKey(std::string("enter-organization-") + demo::kOrganizationId)));
  ASSERT_TRUE(world.tap(find::text("Sprawy klientów"))) << "the sidebar entry";
  ASSERT_TRUE(world.tester->exists(find::text("SPR-00001 · Wycena przeglądu chłodni")));
  ASSERT_TRUE(world.tap(find::byKey(std::string("customer-case-") + kFirstDemoCase)));
  ASSERT_TRUE(world.tester->exists(find::text("plan-chlodni.pdf"))) << "the demo case's file";
  // One stored document beforehand is the baseline: two rows after the upload mean one was added,
  // and index 1 is then the new one.
  ASSERT_EQ(world.documentsOfTheFirstCase().size(), 1u);

  const std::string pdf = "%PDF-1.4\n% protokół odbioru\n%%EOF\n";
  // The answer has to be in place before the tap, because the tap is what opens the dialog.
  world.picker->answerOpen(kit::testing::FakeFile{"protokół odbioru.pdf", pdf});
  ASSERT_TRUE(world.tap(find::byKey("case-files-upload")));
  const std::vector<Json> documents = world.documentsOfTheFirstCase();
  ASSERT_EQ(documents.size(), 2u);
  const Json& uploaded = documents[1];
  EXPECT_EQ(uploaded["safe_file_name"], Json("protokół odbioru.pdf"));
  // The stored object is found under the bucket name plus the row's own object name, which ties
  // the row to its bytes.
  EXPECT_EQ(world.backend->objects().at("customer-case-documents/" +
                                        std::string(uploaded["object_name"].asString())),
            pdf);
  ASSERT_TRUE(world.tester->exists(find::text("protokół odbioru.pdf"))) << "the list shows the new file";

  world.picker->answerSave(std::string("protokół odbioru.pdf"));
  ASSERT_TRUE(world.tap(find::byKey("case-file-download-" + std::string(uploaded["id"].asString()))));
  ASSERT_EQ(world.picker->savedFiles().size(), 1u);
  // The suggested name comes from the application and not from the answer given above, so it shows
  // which name the dialog offered.
  EXPECT_EQ(world.picker->saveRequests()[0].suggestedName, "protokół odbioru.pdf");
  EXPECT_EQ(world.picker->savedFiles()[0].contents, pdf);
}

}  // namespace
}  // namespace talvaris::localbackend
