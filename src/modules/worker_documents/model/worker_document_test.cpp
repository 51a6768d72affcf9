// The worker document readers: every rule of a version and a document, in their order.
#include "src/modules/worker_documents/model/worker_document.h"

#include <gtest/gtest.h>

#include "src/modules/worker_documents/testing/worker_document_json.h"

namespace talvaris::worker_documents {
namespace {

using kit::Json;
using namespace testing;

// Feeds the readers JSON records that are valid except for the change a case names, and compares
// the exact message of the first broken rule. The two helpers turn a read into text, empty when it
// succeeds, so that good and bad records share one table. Further checks cover the fields of a
// record that was read, its receipt, and the text keys of the failures.
std::string versionFailure(const Json& value) {
  try {
    (void)readWorkerDocumentVersion(value);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  }
}

// Catches FormatError alone; another exception type escapes and fails the test.
std::string documentFailure(const Json& value) {
  try {
    (void)WorkerDocument::fromJson(value);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  }
}

TEST(WorkerDocumentVersion, ReadsEveryRuleInOrder) {
  // The valid base record: each failing case below alters it, so the message can be traced to the
  // altered member.
  const Json pdf = versionJson(1);
  // The size limit follows the MIME type: 8 * 1024 * 1024 = 8388608 bytes pass for a PDF and
  // 8388609 fail, while a WebP stops at 2097152. State and verifiedAt must agree in both
  // directions, so verified without the time and pending with it are both refused. Upper case is
  // refused in a digest but accepted in an id.
  const struct {
    const char* name;
    Json value;
    std::string failure;
  } cases[] = {
      {"a verified PDF", pdf, ""},
      {"a PDF of 8 MiB", withMember(pdf, "byteSize", 8388608), ""},
      {"a PDF of 8 MiB + 1", withMember(pdf, "byteSize", 8388609), "Invalid document integer"},
      {"a WebP of 2 MiB", withMember(withMember(pdf, "mimeType", "image/webp"), "byteSize", 2097152), ""},
      {"a WebP of 2 MiB + 1", withMember(withMember(pdf, "mimeType", "image/webp"), "byteSize", 2097153),
       "Invalid document integer"},
      {"a DXF", withMember(pdf, "mimeType", "application/dxf"), "Invalid document version"},
      {"verified without verifiedAt", withMember(pdf, "verifiedAt", nullptr), "Invalid document version"},
      {"pending with verifiedAt", withMember(pdf, "state", "pending"), "Invalid document version"},
      {"a source result", withMember(pdf, "sourceResult", "x"), "Invalid document version"},
      {"an upper-case digest", withMember(pdf, "sha256", std::string(64, 'A')), "Invalid document version"},
      {"an unsafe name", withMember(pdf, "safeFileName", ".umowa.pdf"), "Invalid document version"},
      {"an id that is no UUID", withMember(pdf, "versionId", "v1"), "Invalid document identity"},
      {"an upper-case id", withMember(pdf, "versionId", "F1E2D3C4-2B3C-4D4E-9F50-000000000001"), ""},
      {"version 0", withMember(pdf, "version", 0), "Invalid document integer"},
      {"0 bytes", withMember(pdf, "byteSize", 0), "Invalid document integer"},
      {"a date that is no text", withMember(pdf, "createdAt", 5), "Invalid document date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(versionFailure(c.value), c.failure);
  }
  // A pending version is still readable; it comes out with verified false, which
  // requireAttachedContract refuses.
  EXPECT_FALSE(readWorkerDocumentVersion(versionJson(1, "x", "image/png", "pending")).verified);
}

TEST(WorkerDocument, ReadsEveryRuleInOrder) {
  const Json position = workerDocumentJson(1);
  std::string polish180;
  // Each "ą" is two UTF-8 bytes but one UTF-16 unit, so the result is 360 bytes long and exactly
  // at the title limit. A limit counted in bytes would refuse it.
  for (int i = 0; i < 180; ++i) polish180 += "ą";
  // The case without title and id breaks two rules at once to pin their order: the title is
  // reported. Spaces count as title text, since nothing is trimmed, but spaces as a parent are a
  // broken id and do not mean "no parent". The last case shows that a failure inside the current
  // version comes out with its own message, not one about the document.
  const struct {
    const char* name;
    Json value;
    std::string failure;
  } cases[] = {
      {"a position", position, ""},
      {"a file of a position", workerDocumentJson(2, kOrg, 1, documentUuidOf(1)), ""},
      {"no current version", withMember(position, "currentVersion", nullptr), ""},
      {"a title of spaces", withMember(position, "title", "   "), ""},
      {"a title of 180 units", withMember(position, "title", std::string(180, 'a')), ""},
      {"180 two-byte letters", withMember(position, "title", polish180), ""},
      {"181 two-byte letters", withMember(position, "title", polish180 + "ą"), "Invalid document title"},
      {"a title of 181 units", withMember(position, "title", std::string(181, 'a')),
       "Invalid document title"},
      {"an empty title", withMember(position, "title", ""), "Invalid document title"},
      {"no title and no id", withoutMember(withoutMember(position, "title"), "documentId"),
       "Invalid document title"},
      {"a worker id that is no UUID", withMember(position, "workerId", "w1"), "Invalid document identity"},
      {"a padded worker id", withMember(position, "workerId", workerUuidOf(1) + " "),
       "Invalid document identity"},
      {"a blank document id", withMember(position, "documentId", ""), "Invalid document identity"},
      {"a parent of spaces", withMember(position, "parentDocumentId", "  "), "Invalid document identity"},
      {"revision 0", withMember(position, "revision", 0), "Invalid document integer"},
      {"no kind", withoutMember(position, "kind"), "Invalid document kind"},
      {"an unknown kind", withMember(position, "kind", "invoice"), "Invalid document kind"},
      {"no updatedAt", withoutMember(position, "updatedAt"), "Invalid document date"},
      {"archivedAt a number", withMember(position, "archivedAt", 1), "Invalid document date"},
      {"a parent that is no UUID", withMember(position, "parentDocumentId", "p"),
       "Invalid document identity"},
      {"a version that is no object", withMember(position, "currentVersion", "v"), "Invalid document object"},
      {"a broken version", withMember(position, "currentVersion", withMember(versionJson(1), "version", 0)),
       "Invalid document integer"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure report, as all cases share the one assertion below.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(documentFailure(c.value), c.failure);
  }
  // Sets both the parent and the archive time, the optional members that isPosition and isArchived
  // look at.
  const WorkerDocument file = WorkerDocument::fromJson(
      withMember(workerDocumentJson(2, kOrg, 1, documentUuidOf(1)), "archivedAt", "2026-12-01T08:00:00Z"));
  EXPECT_EQ(file.parentDocumentId, documentUuidOf(1));
  EXPECT_FALSE(file.isPosition());
  EXPECT_TRUE(file.isArchived());
  // Not the struct's default, documentation, so this proves that the kind was taken from the JSON.
  EXPECT_EQ(file.kind, WorkerDocumentKind::agreement);
  // The receipt keeps the position and the worker apart; swapping the two fields would break this
  // line and the next.
  EXPECT_EQ(file.receipt().parentDocumentId, documentUuidOf(1));
  EXPECT_EQ(file.receipt().parentId, workerUuidOf(1));
}

TEST(WorkerDocumentFailure, MapsEveryCodeToItsTextKey) {
  // Several codes may share a key: a missing right and a missing sign-in both read "denied". The
  // last two rows show the fallback, where a code of another document family and an error that is
  // no document failure at all both become "unconfirmed", the same key as the family's own
  // unconfirmed code.
  const struct {
    std::exception_ptr error;
    const char* key;
  } cases[] = {
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.access_denied")), "denied"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.authentication_required")), "denied"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.revision_conflict")), "changed"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.quota_unconfigured")),
       "quota_unconfigured"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.quota_exceeded")), "quota_exceeded"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.unverified")), "unverified"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.invalid_input")), "invalid"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.invalid_file")), "invalidFile"},
      {std::make_exception_ptr(WorkerDocumentFailure("worker_documents.unconfirmed")), "unconfirmed"},
      {std::make_exception_ptr(WorkerDocumentFailure("project_documents.access_denied")), "unconfirmed"},
      {std::make_exception_ptr(kit::FormatError("Invalid document object")), "unconfirmed"},
  };
  // The left side is a std::string, so the keys are compared by content and not by pointer.
  for (const auto& c : cases) EXPECT_EQ(workerDocumentErrorKey(c.error), c.key);
}

}  // namespace
}  // namespace talvaris::worker_documents
