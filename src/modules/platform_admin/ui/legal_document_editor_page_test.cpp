// The legal document editor, scripted: the starting template, reload, the reviewed-file import (files
// written by a script and checked with jq and sha256sum first), the publish question and its second factor,
// what stops a publication, and the back action.
#include "src/modules/platform_admin/ui/legal_document_editor_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/os/testing/command_output.h"
#include "kit/time/clock.h"
#include "src/app/acting_context_coordinator.h"
#include "src/modules/platform_admin/logic/legal_review_file.h"
#include "src/modules/platform_admin/testing/platform_settings_world.h"
#include "src/modules/platform_admin/ui/legal_documents_section.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {
namespace {

using kit::ui::make;
using testing::PlatformSettingsWorld;

// The worlds below run in Polish, so an expected message is looked up by key in the Polish table
// instead of being spelled out in each test.
std::string pl(std::string_view key) {
  return std::string(WorkspaceTexts("pl").text(key));
}

// Wraps a shell argument so that spaces and characters such as # reach the script literally:
// unquoted, # Regulamin v2 would begin a shell comment. Nothing is escaped, so the text itself
// must hold no single quote.
std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

// A review file written by the fixture script and checked by jq and sha256sum before it is used.
std::string reviewFile(const std::string& key, const std::string& version, const std::string& polish,
                       bool badDigest = false) {
  // The name joins key, version and the digest flag, so the good and the bad file of one version
  // do not overwrite each other: termsv2.0.json and termsv2.0-bad.json.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "talvaris-legal-review";
  std::filesystem::create_directories(folder);
  const std::string out = (folder / (key + version + (badDigest ? "-bad" : "") + ".json")).string();
  // Key and version go into the command unquoted, so they must be plain shell words such as terms
  // and v2.0. Only the Polish text varies between callers; the English and German ones are fixed.
  const auto [written, status] = kit::testing::commandOutput(
      "python3 " + quoted(std::string(PLATFORM_ADMIN_TESTING_DIR) + "/write_legal_review.py") + " " +
      quoted(out) + " " + key + " " + version + " REV-7 " + quoted(polish) + " 'Text EN' 'Text DE'" +
      (badDigest ? " --bad-digest" : ""));
  // The checks here are EXPECT and not ASSERT, because an ASSERT returns without a value and does
  // not compile in a function that returns a string. A failed script therefore marks the test as
  // failed while the helper runs on.
  EXPECT_EQ(status, 0) << written;
  // With -e, jq exits with an error status when the expression is false or null, so the exit
  // status alone is the result and the output can be thrown away.
  EXPECT_EQ(kit::testing::commandOutput("jq -e '.schemaVersion == 1 and .documentKey == \"" + key + "\"' " +
                                        quoted(out) + " > /dev/null")
                .second,
            0);
  for (const char* language : {"pl", "en", "de"}) {
    const std::string lang(language);
    // The -j option prints the text raw and without a trailing newline, so the hash covers exactly
    // the bytes of the content. An added newline would change every digest.
    const auto [hashed, ok] = kit::testing::commandOutput("jq -j .content." + lang + " " + quoted(out) +
                                                          " | sha256sum | cut -d' ' -f1");
    const auto [stated, read] = kit::testing::commandOutput("jq -j .sha256." + lang + " " + quoted(out));
    // The bitwise or is zero only when both statuses are zero.
    EXPECT_EQ(ok | read, 0);
    // A bad file differs in the German digest alone; Polish and English still match. An import
    // that checked just the Polish text would accept it.
    if (!badDigest || lang != "de") {
      // The cut command ends its line with a newline while jq -j does not, hence the newline added
      // to the stated digest.
      EXPECT_EQ(hashed, stated + "\n") << lang;
    } else {
      EXPECT_NE(hashed, stated + "\n");
    }
  }
  // Binary mode keeps the bytes as written, since the digests depend on them.
  std::ifstream in(out, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The content is already in memory, so the file can go before the string is returned and no run
  // leaves one behind.
  std::filesystem::remove(out);
  return bytes.str();
}

// A world with one terms document that has both a published version, v1.0, and a working draft,
// v1.1. The labels differ so that a test can tell which of the two a field shows. A test that
// needs another draft replaces it before calling open.
struct EditorScreen : PlatformSettingsWorld {
  EditorScreen() : PlatformSettingsWorld("pl", {1280, 2400}) {
    store->summaries = {PlatformLegalDocumentSummary{.documentKey = PlatformLegalDocumentKey::terms}};
    store->draft = PlatformLegalDocumentDraft{.versionLabel = "v1.1",
                                              .contentMarkdown = "# Regulamin\n\nTreść.",
                                              .versionId = LegalDocumentVersionId::require("draft-7"),
                                              .publishedVersionLabel = "v1.0"};
  }
  // Goes through the list and its edit button instead of showing the page directly, so the editor
  // lies on top of a route it can return to and closing it runs the list's own reload.
  void open() {
    show(make<LegalDocumentsSection>());
    ASSERT_TRUE(tap("edit-legal-terms"));
    ASSERT_TRUE(has("legal-document-editor-page"));
  }
  std::string field(const char* key) { return tester->textOf(kit::ui::find::byKey(kit::ui::Key(key))); }
  // The tap leaves the file question open, the fake picker then answers it with these bytes, and
  // settling lets the page finish its work on them.
  void import(const std::string& bytes) {
    ASSERT_TRUE(tap("legal-load-review"));
    picker->answerOpen(kit::testing::FakeFile{"review.json", bytes});
    settle();
  }
  bool pageOpen() { return has("legal-document-editor-page"); }
};

TEST(LegalDocumentEditorPage, WithoutADraftTheStartingTemplateShowsAsVersionOne) {
  EditorScreen world;
  // Parsed from a reply with only the key and the display name, so the draft has neither a version
  // nor content of its own.
  world.store->draft =
      readPlatformLegalDocumentDraft(kit::Json{{"documentKey", "terms"}, {"displayName", "Regulamin"}});
  world.open();
  EXPECT_NE(world.field("legal-document-version").find("v1.0"), std::string::npos);
  // The first 20 bytes are enough to recognise the template without repeating its text here.
  const std::string firstLine(legalDocumentTemplate(PlatformLegalDocumentKey::terms).substr(0, 20));
  EXPECT_NE(world.field("legal-document-editor").find(firstLine), std::string::npos);
  EXPECT_FALSE(world.has("legal-published-version-banner"));
}

TEST(LegalDocumentEditorPage, AReviewOfThisDocumentFillsBothFieldsAndReloadDropsItWithoutAsking) {
  EditorScreen world;
  world.open();
  EXPECT_TRUE(world.has("legal-published-version-banner"));
  world.import(reviewFile("terms", "v2.0", "# Regulamin v2"));
  EXPECT_TRUE(world.has("legal-review-loaded"));
  EXPECT_NE(world.field("legal-document-version").find("v2.0"), std::string::npos);
  EXPECT_NE(world.field("legal-document-editor").find("# Regulamin v2"), std::string::npos);
  // Reload replaces both imported fields with the stored draft, so the label goes from v2.0 back
  // to v1.1.
  ASSERT_TRUE(world.tap("legal-reload"));
  EXPECT_FALSE(world.has("app-confirm-dialog-confirm"));
  EXPECT_FALSE(world.has("legal-review-loaded"));
  EXPECT_NE(world.field("legal-document-version").find("v1.1"), std::string::npos);
  // Nothing unsaved is left: back goes without a question.
  EXPECT_TRUE(world.back("legal-document-version"));
  EXPECT_FALSE(world.pageOpen());
}

TEST(LegalDocumentEditorPage, AReviewThatDoesNotFitChangesNothing) {
  const std::string polish = "# Regulamin v2";
  // Each entry fails for its own reason: a well-formed file for another document, a size just
  // above the limit, the bytes ff and fe, which cannot occur in UTF-8, and a terms file whose
  // German digest is wrong.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"another document", reviewFile("dpa", "v2.0", polish)},
      {"one byte too many", std::string(kLegalReviewFileLimit + 1, ' ')},
      {"not UTF-8", std::string("{\"schemaVersion\": 1, \"x\": \"\xff\xfe\"}")},
      {"a wrong digest", reviewFile("terms", "v2.0", polish, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorScreen world;
    world.open();
    const std::string content = world.field("legal-document-editor");
    world.import(c.bytes);
    EXPECT_TRUE(world.shows(pl("adminLegalReviewInvalid")));
    EXPECT_FALSE(world.has("legal-review-loaded"));
    EXPECT_EQ(world.field("legal-document-editor"), content);
    // Leaving without a question shows that the refused file did not count as an unsaved change
    // either.
    EXPECT_TRUE(world.back("legal-document-version"));
  }
}

TEST(LegalDocumentEditorPage, WhatStopsAPublicationBeforeAnythingIsSent) {
  const struct {
    const char* name;
    std::function<void(EditorScreen&)> prepare;
    std::string message;
  } cases[] = {
      {"an edit after the import",
       [](EditorScreen& w) {
         w.import(reviewFile("terms", "v2.0", "# Regulamin v2"));
         // The text no longer equals the reviewed Polish text, so the translations loaded with it
         // no longer belong to it.
         w.type("legal-document-editor", "# Regulamin v2 zmieniony");
       },
       pl("adminLegalReviewChanged")},
      {"a placeholder", [](EditorScreen& w) { w.type("legal-document-editor", "Adres: LEGAL_TODO_ADDRESS"); },
       pl("adminLegalTodo")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorScreen world;
    world.open();
    c.prepare(world);
    ASSERT_TRUE(world.tap("publish-legal-document"));
    EXPECT_TRUE(world.shows(c.message));
    // The page stops before the confirmation, so neither the question, the draft save nor the
    // second factor is reached.
    EXPECT_FALSE(world.has("app-confirm-dialog-confirm"));
    EXPECT_EQ(world.store->count("saveLegalDocumentDraft"), 0u);
    EXPECT_TRUE(world.stepUp->asks.empty());
    world.release(*world.store);
  }
}

TEST(LegalDocumentEditorPage, OnlyTheReviewedPublicationAsksForTheSecondFactor) {
  // A cancelled second factor sends nothing, not even the draft save, so the factor has to be
  // asked before the first write.
  const struct {
    const char* name;
    bool reviewed;
    bool verified;
    std::vector<std::string> operations;  // after the draft load
  } cases[] = {
      {"the Polish text", false, false, {"saveLegalDocumentDraft", "publishLegalDocument"}},
      {"reviewed, the second factor cancelled", true, false, {}},
      {"reviewed and verified", true, true, {"saveLegalDocumentDraft", "publishReviewedLegalDocument"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorScreen world;
    world.open();
    if (c.reviewed) world.import(reviewFile("terms", "v2.0", "# Regulamin v2"));
    // Calls made while the list and the editor opened are counted here, so that the comparison
    // below sees only what publishing sent.
    const std::size_t before = world.store->calls.size();
    ASSERT_TRUE(world.tap("publish-legal-document"));
    EXPECT_EQ(world.showsPart(pl("adminLegalReviewLoaded")), c.reviewed);  // the question names the review
    ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
    ASSERT_EQ(world.stepUp->asks.size(), c.reviewed ? 1u : 0u);
    if (c.reviewed) {
      world.stepUp->asks.back().complete(c.verified);
      world.settle();
    }
    std::vector<std::string> sent;
    // The list reload that follows a closed editor is left out, because it belongs to the list and
    // not to the publication.
    for (std::size_t i = before; i < world.store->calls.size(); ++i)
      if (world.store->calls[i].operation != "listLegalDocuments")
        sent.push_back(world.store->calls[i].operation);
    EXPECT_EQ(sent, c.operations);
    const bool published = !c.operations.empty();
    EXPECT_EQ(world.pageOpen(), !published);
    if (published) {
      EXPECT_TRUE(world.shows(pl("adminLegalPublished")));
      // The last call is the list reload after the editor closed, so the publication is the one
      // before it.
      const auto& publication = world.store->calls[world.store->calls.size() - 2];
      EXPECT_EQ(publication.version, c.reviewed ? "v2.0" : "v1.1");
      if (c.reviewed) EXPECT_EQ(publication.draftId, "draft-7");
      // Closing the editor reloads the list.
      EXPECT_EQ(world.store->count("listLegalDocuments"), 2u);
    }
  }
}

// The second factor's question is the fake's (no dialog), so the page can be changed while it is open.
TEST(LegalDocumentEditorPage, ADateChosenWhileTheQuestionIsOpenStopsThePublication) {
  EditorScreen world;
  world.open();
  world.import(reviewFile("terms", "v2.0", "# Regulamin v2"));
  ASSERT_TRUE(world.tap("publish-legal-document"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  ASSERT_EQ(world.stepUp->asks.size(), 1u);
  ASSERT_TRUE(world.tap("legal-choose-date"));
  const kit::Date today = kit::SystemClock().now().toLocal().date();
  char day[16];
  // Four letters and signs, ten for the padded date and the closing zero make 15 bytes, which fit
  // in the 16 of the buffer.
  std::snprintf(day, sizeof day, "day-%04d-%02d-%02d", today.year(), today.month(), today.day());
  ASSERT_TRUE(world.tap(day));
  ASSERT_TRUE(world.tapText("OK"));
  // The second factor succeeds, yet the answer was given for the state before the date changed, so
  // the page must compare again after the await.
  world.stepUp->asks.back().complete(true);
  world.settle();
  EXPECT_TRUE(world.shows(pl("adminLegalChangedReview")));
  EXPECT_EQ(world.store->count("saveLegalDocumentDraft"), 0u);
  EXPECT_TRUE(world.pageOpen());
}

TEST(LegalDocumentEditorPage, TheQuestionClosesItselfAsANoWhenTheScopeGoes) {
  EditorScreen world;
  world.open();
  ASSERT_TRUE(world.tap("publish-legal-document"));
  ASSERT_TRUE(world.has("app-confirm-dialog-confirm"));
  // Switching to the personal account ends the platform scope while the question is still open.
  // Nobody presses a button, so the missing calls show that the closed question was not taken as
  // consent.
  world.container.read(actingContextCoordinatorProvider)->selectPersonalAccount(ProfileId::require("p1"));
  world.settle();
  EXPECT_FALSE(world.has("app-confirm-dialog-confirm"));
  EXPECT_EQ(world.store->count("saveLegalDocumentDraft"), 0u);
  EXPECT_EQ(world.store->count("publishLegalDocument"), 0u);
}

TEST(LegalDocumentEditorPage, ARefusalNamingThePlaceholderShowsThePlaceholderWarning) {
  const struct {
    const char* name;
    std::string refusal;
    std::string message;
  } cases[] = {
      {"a placeholder refusal", "P0001: LEGAL_TODO placeholder remains", pl("adminLegalTodo")},
      {"any other refusal", "42501: forbidden", pl("adminLegalPublishUnconfirmed")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorScreen world;
    world.open();
    // Only the publication fails. The draft holds no placeholder, so the page's own check passes
    // and the message must come from the text of the refusal.
    world.store->failing["publishLegalDocument"] = c.refusal;
    ASSERT_TRUE(world.tap("publish-legal-document"));
    ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
    EXPECT_TRUE(world.shows(c.message));
    EXPECT_TRUE(world.pageOpen());
    // The button has to be enabled again, or a refused publication could not be retried without
    // leaving the page.
    EXPECT_TRUE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("publish-legal-document"))));
  }
}

TEST(LegalDocumentEditorPage, BackDoesNothingWhileBusyAndAsksWithUnsavedChanges) {
  EditorScreen world;
  world.open();
  world.type("legal-document-editor", "# Regulamin\n\nNowa treść.");
  // Holding the store keeps the save pending, which is what makes the page busy for the next
  // checks.
  world.store->hold = true;
  ASSERT_TRUE(world.tap("save-legal-draft"));
  EXPECT_FALSE(world.back("legal-document-version"));
  EXPECT_FALSE(world.has("app-confirm-dialog-confirm"));
  EXPECT_TRUE(world.pageOpen());
  world.store->release();
  world.settle();
  EXPECT_TRUE(world.shows(pl("adminLegalDraftSaved")));
  // The save does not change the published version's banner.
  EXPECT_TRUE(world.has("legal-published-version-banner"));
  // The saved text is the new point of comparison, so the earlier edit no longer raises the
  // question.
  EXPECT_TRUE(world.back("legal-document-version"));
  EXPECT_FALSE(world.pageOpen());

  // A second world, to show that a changed version label alone counts as unsaved.
  EditorScreen dirty;
  dirty.open();
  dirty.type("legal-document-version", "v9");
  EXPECT_FALSE(dirty.back("legal-document-version"));
  EXPECT_TRUE(dirty.shows(pl("adminLegalDiscardQuestion")));
  ASSERT_TRUE(dirty.tap("app-confirm-dialog-confirm"));
  EXPECT_FALSE(dirty.pageOpen());
}

}  // namespace
}  // namespace talvaris::platform_admin
