// The resource document readers: the document and version rules in their order, the list and detail
// envelopes, and the text keys of failures.
#include "src/modules/resources/model/resource_document.h"

#include <gtest/gtest.h>

#include "kit/json/testing/json_edit.h"
#include "src/modules/resources/testing/resource_json.h"

namespace talvaris::resources {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using kit::testing::jsonWithout;
using testing::documentJson;
using testing::documentPageJson;
using testing::documentUuidOf;
using testing::kOrg;
using testing::resourceUuidOf;
using testing::versionJson;

// Runs the readers against tables of replies, most of them a valid sample with one thing changed,
// and compares the resulting error message with the expected one. The helper here turns a call
// into its exception's message, or an empty text when nothing is thrown, so accepted and refused
// replies share one table. Separate tests cover documents, versions, pages and details, and the
// last one covers the text keys of failures. Since whole messages are compared, rewording one in a
// reader or changing the order of its checks can break a row.
template <class Read>
std::string failureOf(Read read) {
  try {
    read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ResourceDocumentReader, RefusesEachBrokenRuleWithItsMessage) {
  // An empty outcome means the reader must accept the value; otherwise it is the exact message
  // expected.
  struct Row {
    const char* name;
    Json value;
    std::string outcome;
  };
  // Each changed row starts from this valid document and alters one field, so the message can be
  // traced to that field's rule.
  const Json doc = documentJson(1);
  // Limits are tested on both sides: a title of 180 passes and 181 fails, revision
  // 9007199254740991 passes and 9007199254740992 fails. The value 3.0 shows that the JSON kind
  // counts and not just the numeric value. The two broken ids have the right length and hex
  // digits, so only the version or variant digit can cause the refusal.
  const Row rows[] = {
      {"valid", doc, ""},
      {"a title of 180", jsonWith(doc, {"title"}, std::string(180, 't')), ""},
      {"a title of 181", jsonWith(doc, {"title"}, std::string(181, 't')), "Invalid document title"},
      {"an empty title", jsonWith(doc, {"title"}, ""), "Invalid document title"},
      {"a title of blanks", jsonWith(doc, {"title"}, "   "), ""},
      {"an upper-case id", jsonWith(doc, {"documentId"}, "3C4D5E6F-7A8B-4C9D-9E0F-000000000001"), ""},
      {"version nibble 9", jsonWith(doc, {"documentId"}, "3c4d5e6f-7a8b-9c9d-9e0f-000000000001"),
       "Invalid document identity"},
      {"variant nibble c", jsonWith(doc, {"resourceId"}, "3c4d5e6f-7a8b-4c9d-ce0f-000000000001"),
       "Invalid document identity"},
      {"revision 0", jsonWith(doc, {"revision"}, 0), "Invalid document integer"},
      {"a negative revision", jsonWith(doc, {"revision"}, -1), "Invalid document integer"},
      {"a text revision", jsonWith(doc, {"revision"}, "2"), "Invalid document integer"},
      {"a revision 3.0", jsonWith(doc, {"revision"}, 3.0), "Invalid document integer"},
      {"the largest safe revision", jsonWith(doc, {"revision"}, std::int64_t{9007199254740991}), ""},
      {"past the largest safe revision", jsonWith(doc, {"revision"}, std::int64_t{9007199254740992}),
       "Invalid document integer"},
      {"kind invoice", jsonWith(doc, {"kind"}, "invoice"), "Invalid document kind"},
      {"no kind", jsonWithout(doc, {"kind"}), "Invalid document kind"},
      {"createdAt a number", jsonWith(doc, {"createdAt"}, 1), "Invalid document date"},
      {"no current version", jsonWith(doc, {"currentVersion"}, nullptr), ""},
      {"a current version that is a list", jsonWith(doc, {"currentVersion"}, Json::array()),
       "Invalid document object"},
  };
  for (const Row& row : rows) {
    // Adds the row's name to a failure message, since every row fails at the same source line.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)ResourceDocument::fromJson(row.value); }), row.outcome);
  }
  // Stands outside the table because the message for an unreadable date comes from
  // kit::parseIso8601; only the fact of a refusal is checked.
  EXPECT_NE(failureOf([&] { (void)ResourceDocument::fromJson(jsonWith(doc, {"createdAt"}, "soon")); }), "");
}

TEST(ResourceDocumentVersionReader, RefusesEachBrokenRuleWithItsMessage) {
  struct Row {
    const char* name;
    Json value;
    std::string outcome;
  };
  // A verified PDF version of 1024 bytes, so changing only the state or only verifiedAt breaks the
  // agreement between the two.
  const Json v = versionJson(1);
  // Keeps all other fields of the sample, so the two png rows test the smaller image limit alone.
  const Json png = jsonWith(v, {"mimeType"}, "image/png");
  // The expected message also shows which step refused the value. A gif fails the shape check with
  // "Invalid document version", while a file one byte too large passes that check and fails later
  // with "Invalid document integer". The pending row without verifiedAt is valid, which shows that
  // both states are readable.
  const Row rows[] = {
      {"valid", v, ""},
      {"pending without verifiedAt", versionJson(1, 1024, std::string(64, 'a'), false), ""},
      {"verified without verifiedAt", jsonWith(v, {"verifiedAt"}, nullptr), "Invalid document version"},
      {"pending with verifiedAt", jsonWith(v, {"state"}, "pending"), "Invalid document version"},
      {"a png of 2 MiB", jsonWith(png, {"byteSize"}, 2097152), ""},
      {"a png of 2 MiB + 1", jsonWith(png, {"byteSize"}, 2097153), "Invalid document integer"},
      {"a webp", jsonWith(v, {"mimeType"}, "image/webp"), ""},
      {"a jpeg", jsonWith(v, {"mimeType"}, "image/jpeg"), ""},
      {"a pdf of 8 MiB", jsonWith(v, {"byteSize"}, 8388608), ""},
      {"a pdf of 8 MiB + 1", jsonWith(v, {"byteSize"}, 8388609), "Invalid document integer"},
      {"0 bytes", jsonWith(v, {"byteSize"}, 0), "Invalid document integer"},
      {"a gif", jsonWith(v, {"mimeType"}, "image/gif"), "Invalid document version"},
      {"an upper-case hash", jsonWith(v, {"sha256"}, std::string(64, 'A')), "Invalid document version"},
      {"a short hash", jsonWith(v, {"sha256"}, std::string(63, 'a')), "Invalid document version"},
      {"a source module", jsonWith(v, {"sourceModule"}, "tools"), "Invalid document version"},
      {"a source result", jsonWith(v, {"sourceResult"}, Json::object()), "Invalid document version"},
      {"a name from a dot", jsonWith(v, {"safeFileName"}, ".hidden.pdf"), "Invalid document version"},
      {"a name from a dash", jsonWith(v, {"safeFileName"}, "-a.pdf"), "Invalid document version"},
      {"a name with a blank", jsonWith(v, {"safeFileName"}, "a b.pdf"), "Invalid document version"},
      {"a name of 160", jsonWith(v, {"safeFileName"}, std::string(160, 'a')), ""},
      {"a name of 161", jsonWith(v, {"safeFileName"}, std::string(161, 'a')), "Invalid document version"},
      {"a version id that is no uuid", jsonWith(v, {"versionId"}, "v-1"), "Invalid document identity"},
      {"version 0", jsonWith(v, {"version"}, 0), "Invalid document integer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)ResourceDocumentVersion::fromJson(row.value); }), row.outcome);
  }
  // The table shows only that values are accepted or refused, so these lines check that the fields
  // reach the result.
  const ResourceDocumentVersion read = ResourceDocumentVersion::fromJson(v);
  EXPECT_TRUE(read.verified);
  EXPECT_EQ(read.byteSize, 1024);
  EXPECT_EQ(read.safeFileName, "instrukcja-1.pdf");
}

TEST(ResourceDocumentPageReader, ChecksScopeCursorAndBudget) {
  const ResourceId res = testing::resourceIdOf(1);
  std::vector<Json> fifty;
  // Builds 51 documents, copies them for the row over the limit and then drops the last, which
  // leaves exactly 50 with document 50 at the end.
  for (int i = 1; i <= 51; ++i) fifty.push_back(documentJson(i));
  std::vector<Json> fiftyOne = fifty;
  fifty.pop_back();
  struct Row {
    const char* name;
    Json reply;
    std::string outcome;
  };
  // The page of 50 carries the id of document 50 as its cursor, so it meets the size limit and the
  // cursor rule together. Two equal ids are sent without a matching cursor problem in mind: the
  // set then holds 1 id for 2 items. The page of another organization is empty, so only the
  // envelope check can refuse it, while the foreign documents sit in a matching envelope and reach
  // the scope check on entries.
  const Row rows[] = {
      {"one page", documentPageJson({documentJson(1), documentJson(2)}, documentUuidOf(2)), ""},
      {"no budget", documentPageJson({documentJson(1)}, nullptr, nullptr), ""},
      {"50 documents", documentPageJson(fifty, documentUuidOf(50)), ""},
      {"51 documents", documentPageJson(fiftyOne), "Invalid document page cursor"},
      {"a cursor that is not the last id",
       documentPageJson({documentJson(1), documentJson(2)}, documentUuidOf(1)),
       "Invalid document page cursor"},
      {"a cursor on an empty page", documentPageJson({}, documentUuidOf(1)), "Invalid document page cursor"},
      {"two equal ids", documentPageJson({documentJson(1), documentJson(1)}), "Invalid document page cursor"},
      {"a cursor that is no uuid", documentPageJson({documentJson(1)}, "d-1"), "Invalid document identity"},
      {"another organization's page", documentPageJson({}, nullptr, nullptr, testing::kOtherOrg),
       "Invalid document page"},
      {"another organization's document", documentPageJson({documentJson(1, testing::kOtherOrg)}),
       "Invalid document scope"},
      {"another resource's document", documentPageJson({documentJson(1, kOrg, resourceUuidOf(2))}),
       "Invalid document scope"},
      {"a broken budget", documentPageJson({}, nullptr, Json{{"status", "full"}}),
       "budgetReplyInvalid: Invalid storage status"},
      {"schema 2", jsonWith(documentPageJson({}), {"schemaVersion"}, 2), "Invalid document page"},
      {"not an object", Json::array(), "Invalid document object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)readResourceDocumentPage(row.reply, testing::orgId(), res); }),
              row.outcome);
  }
  // Here the default budget of the sample page is read, in contrast to the row that passes null
  // for it.
  const ResourceDocumentPage page =
      readResourceDocumentPage(documentPageJson({documentJson(1)}), testing::orgId(), res);
  // An ASSERT ends the test here when the budget is missing, so the next line never dereferences
  // an empty optional.
  ASSERT_TRUE(page.budget.has_value());
  EXPECT_EQ(page.budget->status, "available");
}

TEST(ResourceDocumentDetailReader, ChecksVersionsCursorAndDocument) {
  const ResourceId res = testing::resourceIdOf(1);
  // Builds a detail reply whose document defaults to number 1, the one requested below, so rows
  // about versions and cursors do not fail on scope.
  const auto detail = [](std::vector<Json> versions, Json cursor, Json document = documentJson(1)) {
    return Json{{"document", std::move(document)},
                {"versions", Json::array(std::move(versions))},
                {"nextVersionCursor", std::move(cursor)}};
  };
  struct Row {
    const char* name;
    Json reply;
    std::string outcome;
  };
  // Versions are listed as 3, 2, so cursor 2 matches the last entry and cursor 3 does not. For two
  // equal numbers, version 3 is renumbered to 2 and keeps its other fields. The rows with a wrong
  // document send an empty version list, which is valid and lets the reader get as far as the
  // scope check.
  const Row rows[] = {
      {"two versions", detail({versionJson(3), versionJson(2)}, 2), ""},
      {"a cursor that is not the last number", detail({versionJson(3), versionJson(2)}, 3),
       "Invalid version cursor"},
      {"two equal numbers", detail({versionJson(2), jsonWith(versionJson(3), {"version"}, 2)}, nullptr),
       "Invalid version cursor"},
      {"a cursor 0", detail({versionJson(1)}, 0), "Invalid document integer"},
      {"versions not a list", jsonWith(detail({}, nullptr), {"versions"}, 1), "Invalid document versions"},
      {"a version that is a text", detail({Json("v")}, nullptr), "Invalid document object"},
      {"another resource's document", detail({}, nullptr, documentJson(1, kOrg, resourceUuidOf(2))),
       "Invalid document scope"},
      {"another document", detail({}, nullptr, documentJson(2)), "Invalid document scope"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Always asks for document 1 of resource 1, which is why a well-formed document 2 is refused.
    EXPECT_EQ(failureOf([&] {
                (void)readResourceDocumentDetail(row.reply, testing::orgId(), res, testing::documentIdOf(1));
              }),
              row.outcome);
  }
}

TEST(ResourceDocumentErrorKey, TurnsCodesIntoTextKeys) {
  // Two codes share the key "denied". The last two rows have no branch of their own and show the
  // fallback to "unconfirmed".
  const std::pair<const char*, const char*> rows[] = {
      {"resource_documents.access_denied", "denied"},
      {"resource_documents.authentication_required", "denied"},
      {"resource_documents.revision_conflict", "changed"},
      {"resource_documents.quota_unconfigured", "quota_unconfigured"},
      {"resource_documents.quota_exceeded", "quota_exceeded"},
      {"resource_documents.unverified", "unverified"},
      {"resource_documents.invalid_input", "invalid"},
      {"resource_documents.invalid_file", "invalidFile"},
      {"resource_documents.unconfirmed", "unconfirmed"},
      {"resource_documents.other", "unconfirmed"},
  };
  for (const auto& [code, key] : rows) {
    SCOPED_TRACE(code);
    // make_exception_ptr wraps the failure without a throw in the test, and the function under
    // test rethrows it to find its type.
    EXPECT_EQ(resourceDocumentErrorKey(std::make_exception_ptr(ResourceDocumentFailure(code))), key);
  }
  // An exception of another type has no code to look up and must still give a key instead of
  // escaping.
  EXPECT_EQ(resourceDocumentErrorKey(std::make_exception_ptr(kit::FormatError("x"))), "unconfirmed");
}

}  // namespace
}  // namespace talvaris::resources
