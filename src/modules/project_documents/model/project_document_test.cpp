// The project document readers: every rule of a document and a version, in the documented order.
#include "src/modules/project_documents/model/project_document.h"

#include <gtest/gtest.h>

#include "src/modules/project_documents/testing/project_document_json.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using namespace testing;

// Checks the readers through tables of cases, where a helper turns each outcome into one string:
// empty for success, otherwise the error text. Rows start from a valid JSON and replace a member,
// so the expected message belongs to the rule that member breaks. Separate tests look at the
// values a successful read keeps, at what receipt() makes of them, and at the text key chosen for
// each failure code.
std::string readFailure(const Json& value) {
  try {
    (void)ProjectDocument::fromJson(value);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  } catch (const kit::ArgumentError&) {
    // Only the error's type is kept here, so the purpose row proves that an ArgumentError was
    // thrown but not which message it had. Any other exception escapes the helper and fails the
    // test.
    return "argument error";
  }
}

// The id follows n alone, so two calls with the same n and different names give the repeated id
// that the duplicate case needs.
Json specialtyJson(int n, const char* name = "Elektryka", bool archived = false) {
  return Json{{"specialtyId", specialtyUuidOf(n)}, {"name", name}, {"archived", archived}};
}

// Numbering from 1 to count keeps the ids distinct. A list of 40 therefore passes the duplicate
// rule, and a list of 41 can fail only on its size.
Json specialties(int count) {
  kit::JsonArrayBuilder list;
  for (int i = 1; i <= count; ++i) list.push(specialtyJson(i));
  return std::move(list).build();
}

// Limits are tested on both sides where it matters: 180 and 181 title units, 40 and 41
// specialties. The revision 9007199254740992 is 2^53, one more than the largest accepted value.
// The row with sharing and title both broken pins the order of checks: swapping those two checks
// in the reader would turn its message into the title's.
TEST(ProjectDocumentReader, RulesOfADocument) {
  const Json base = documentJson(1);
  const struct {
    const char* name;
    Json value;
    std::string failure;
  } cases[] = {
      {"valid", base, ""},
      {"title of 180 units", withMember(base, "title", std::string(180, 'a')), ""},
      {"title of 181 units", withMember(base, "title", std::string(181, 'a')), "Invalid document title"},
      {"title of spaces only", withMember(base, "title", "   "), ""},
      {"empty title", withMember(base, "title", ""), "Invalid document title"},
      {"sharing as text", withMember(base, "sharedWithAssignees", "true"), "Invalid document sharing"},
      {"sharing and title both broken: sharing first",
       withMember(withMember(base, "sharedWithAssignees", 1), "title", ""), "Invalid document sharing"},
      {"missing sharing", withoutMember(base, "sharedWithAssignees"), ""},
      {"malformed document id", withMember(base, "documentId", "doc-1"), "Invalid document identity"},
      {"upper-case id", withMember(base, "documentId", "D0C0E0A0-1B2C-4D3E-8F40-000000000001"), ""},
      {"padded document id", withMember(base, "documentId", " " + documentUuidOf(1)),
       "Invalid document identity"},
      {"blank project id", withMember(base, "projectId", ""), "Invalid document identity"},
      {"organization id of spaces", withMember(base, "organizationId", "  "), "Invalid document identity"},
      {"revision 0", withMember(base, "revision", 0), "Invalid document integer"},
      {"revision above 2^53 - 1", withMember(base, "revision", std::int64_t{9007199254740992}),
       "Invalid document integer"},
      {"unknown kind", withMember(base, "kind", "invoice"), "Invalid document kind"},
      {"40 specialties", withMember(base, "specialties", specialties(40)), ""},
      {"41 specialties", withMember(base, "specialties", specialties(41)), "Invalid document specialties"},
      {"repeated specialty",
       withMember(base, "specialties", Json::array({specialtyJson(1), specialtyJson(1, "B")})),
       "Duplicate document specialties"},
      {"blank specialty name", withMember(base, "specialties", Json::array({specialtyJson(1, "  ")})),
       "Invalid document specialty"},
      {"specialty not an object", withMember(base, "specialties", Json::array({"x"})),
       "Invalid document object"},
      {"stage without a title",
       withMember(base, "stage", Json{{"itemId", stageUuidOf(1)}, {"archived", false}}),
       "Invalid stage reference"},
      {"unknown purpose", withMember(base, "purposes", Json::array({"marketing"})), "argument error"},
      {"bad created date", withMember(base, "createdAt", 5), "Invalid document date"},
      {"bad archive date", withMember(base, "archivedAt", true), "Invalid document date"},
      {"current version not an object", withMember(base, "currentVersion", "v1"), "Invalid document object"},
      {"no current version", withMember(base, "currentVersion", nullptr), ""},
  };
  for (const auto& c : cases) {
    // The rows share one EXPECT line, so the trace is what names the failing row. EXPECT rather
    // than ASSERT lets the remaining rows run after a failure.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readFailure(c.value), c.failure);
  }
}

// Each withMember call wraps the result of the one inside it, so the value is a valid document
// with four members replaced: purposes, stage, sharing and specialties.
TEST(ProjectDocumentReader, KeepsWhatItRead) {
  const Json value = withMember(
      withMember(
          withMember(withMember(documentJson(1), "purposes", Json::array({"offer", "project", "offer"})),
                     "stage", Json{{"itemId", stageUuidOf(1)}, {"title", "Etap 1"}, {"archived", false}}),
          "sharedWithAssignees", true),
      "specialties", Json::array({specialtyJson(2, "Hydraulika", true)}));
  const ProjectDocument document = ProjectDocument::fromJson(value);
  EXPECT_TRUE(document.sharedWithAssignees);
  // Three names were sent and two remain, because the repeated "offer" collapses in the set.
  EXPECT_EQ(document.purposes, (std::set{ProjectDocumentPurpose::project, ProjectDocumentPurpose::offer}));
  // ASSERT stops the test here, since the next line dereferences the optional. The size and
  // current version checks below guard their following lines in the same way.
  ASSERT_TRUE(document.stage);
  EXPECT_EQ(document.stage->title, "Etap 1");
  ASSERT_EQ(document.specialties.size(), 1u);
  EXPECT_TRUE(document.specialties[0].archived);
  ASSERT_TRUE(document.currentVersion);
  EXPECT_TRUE(document.currentVersion->verified);
  // The fixture's version has the default type application/pdf, which does not count as CAD.
  EXPECT_FALSE(document.currentVersion->isCad());
  const StoredDocumentView receipt = document.receipt();
  EXPECT_EQ(receipt.stageId, stageUuidOf(1));
  // "offer" was sent first, yet "project" leads: the receipt walks the set, and the enum declares
  // project before offer.
  EXPECT_EQ(receipt.purposes, (std::vector<std::string>{"project", "offer"}));
}

// Only FormatError is caught, so a version reader that threw ArgumentError would fail the test
// instead of matching a row.
std::string versionFailure(const Json& value) {
  try {
    (void)readProjectDocumentVersion(value);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  }
}

// State and verifiedAt must agree: verified without a time fails, and so does pending with one.
// The valid pending row therefore gets its state through versionJson, because replacing "state"
// alone leaves the old verifiedAt behind, as the row above it shows.
TEST(ProjectDocumentReader, RulesOfAVersion) {
  const Json base = versionJson(1);
  // Only byteSize is overwritten after the version is built, so a limit can be tested without a
  // file of that size. The limit depends on the type: 2 * 1024 * 1024 = 2097152 passes for PNG and
  // one byte more fails, while PDF goes up to 8 * 1024 * 1024 = 8388608.
  const auto sized = [](const char* mime, std::int64_t size) {
    return withMember(versionJson(1, "x", mime), "byteSize", size);
  };
  const struct {
    const char* name;
    Json value;
    std::string failure;
  } cases[] = {
      {"valid", base, ""},
      {"verified without verifiedAt", withMember(base, "verifiedAt", nullptr), "Invalid document version"},
      {"pending with verifiedAt", withMember(base, "state", "pending"), "Invalid document version"},
      {"pending", versionJson(1, "x", "application/pdf", "pending"), ""},
      {"unknown state", withMember(base, "state", "scanning"), "Invalid document version"},
      {"source module", withMember(base, "sourceModule", "tools"), "Invalid document version"},
      {"source result", withMember(base, "sourceResult", Json{{"id", 1}}), "Invalid document version"},
      {"upper-case digest", withMember(base, "sha256", std::string(64, 'A')), "Invalid document version"},
      {"short digest", withMember(base, "sha256", std::string(63, 'a')), "Invalid document version"},
      {"unsafe name", withMember(base, "safeFileName", "../plan.pdf"), "Invalid document version"},
      {"name of 161 characters", withMember(base, "safeFileName", std::string(161, 'a')),
       "Invalid document version"},
      {"name starting with a dot", withMember(base, "safeFileName", ".plan"), "Invalid document version"},
      {"unknown type", withMember(base, "mimeType", "text/plain"), "Invalid document version"},
      {"bad version id", withMember(base, "versionId", "v-1"), "Invalid document identity"},
      {"version 0", withMember(base, "version", 0), "Invalid document integer"},
      {"PNG of 2 MiB", sized("image/png", 2097152), ""},
      {"PNG of 2 MiB + 1", sized("image/png", 2097153), "Invalid document integer"},
      {"WebP of 2 MiB + 1", sized("image/webp", 2097153), "Invalid document integer"},
      {"PDF of 8 MiB", sized("application/pdf", 8388608), ""},
      {"PDF of 8 MiB + 1", sized("application/pdf", 8388609), "Invalid document integer"},
      {"STEP of 8 MiB", sized("model/step", 8388608), ""},
      {"empty file", sized("application/pdf", 0), "Invalid document integer"},
      {"bad created date", withMember(base, "createdAt", nullptr), "Invalid document date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(versionFailure(c.value), c.failure);
  }
  EXPECT_TRUE(readProjectDocumentVersion(versionJson(1, "x", "model/stl")).isCad());
  EXPECT_FALSE(readProjectDocumentVersion(versionJson(1, "x", "application/pdf")).isCad());
}

// Several codes may share a key: access_denied and authentication_required both give "denied". A
// code with no key of its own, such as something_else, falls back to "unconfirmed".
TEST(ProjectDocumentErrorKey, MapsEveryCode) {
  const struct {
    const char* code;
    const char* key;
  } cases[] = {{"project_documents.access_denied", "denied"},
               {"project_documents.authentication_required", "denied"},
               {"project_documents.revision_conflict", "changed"},
               {"project_documents.quota_unconfigured", "quota_unconfigured"},
               {"project_documents.quota_exceeded", "quota_exceeded"},
               {"project_documents.unverified", "unverified"},
               {"project_documents.invalid_input", "invalid"},
               {"project_documents.invalid_file", "invalidFile"},
               {"project_documents.unconfirmed", "unconfirmed"},
               {"project_documents.something_else", "unconfirmed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // make_exception_ptr wraps the failure without a throw and catch, since the function under
    // test takes an exception_ptr.
    EXPECT_EQ(projectDocumentErrorKey(std::make_exception_ptr(ProjectDocumentFailure(c.code))), c.key);
  }
  // An error that is not a document failure gets the fallback too, so a malformed reply reads as
  // "unconfirmed" and its diagnostic text stays out of the key.
  EXPECT_EQ(projectDocumentErrorKey(std::make_exception_ptr(kit::FormatError("Invalid document page"))),
            "unconfirmed");
}

}  // namespace
}  // namespace talvaris::project_documents
