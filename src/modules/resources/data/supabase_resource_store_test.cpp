// The resource adapters over the fake backend: the code tables, what each call sends, the reply checks,
// the verified file transfers and the fault matrix over every operation of both adapters.
#include "src/modules/resources/data/supabase_resource_store.h"

#include <gtest/gtest.h>

#include <deque>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/resources/testing/resource_json.h"

namespace talvaris::resources {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using testing::documentIdOf;
using testing::documentJson;
using testing::documentPageJson;
using testing::documentUuidOf;
using testing::kOrg;
using testing::kOtherOrg;
using testing::orgId;
using testing::resourceJson;
using testing::resourceUuidOf;
using testing::versionJson;

// The one resource most calls in these tests ask about, as text and as a typed id. The builders
// below default to it, so a default reply is in scope, while one built from resourceUuidOf(2) or
// resourceUuidOf(9) is another resource's answer and must be refused.
const std::string kRes = resourceUuidOf(1);
const ResourceId kResId = ResourceId::require(kRes);

// The defaults give the last page of the right organization. org sets only the page's own
// organizationId; the records carry theirs separately, so a test can make either one wrong and see
// a different refusal: "Invalid resource page" for the page, "Invalid resource scope" for a
// record.
Json pageJson(std::vector<Json> records, Json cursor = nullptr, const std::string& org = kOrg) {
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"records", Json::array(std::move(records))},
              {"nextCursor", std::move(cursor)},
              {"readOnly", false}};
}

// The default revision 4 is one above the 3 that the update calls send as their expected revision.
// revision is a Json and not an integer, so a row can put in a value that the check must refuse,
// such as 0.
Json receiptJson(const std::string& id = kRes, Json revision = 4) {
  return Json{
      {"schemaVersion", 1}, {"resourceId", id}, {"revision", std::move(revision)}, {"replayed", false}};
}

// The defaults name the same namespace and target as linkJson, so the two agree until a row
// changes one of them; "p-2" or "workers" here is enough to make a scope mismatch.
Json referenceJson(const std::string& ns = "projects", const std::string& target = "p-1") {
  return Json{{"namespace", ns}, {"targetId", target}, {"label", "Hala B"}, {"revision", 1}};
}

// available and reference are set independently so that rows can build the two contradictory
// pairs, available without a reference and unavailable with one. ns changes the link alone:
// linkJson(true, "customers") still holds a "projects" reference, yet its row expects "Invalid
// resource link" and not the mismatch text, so the link's own namespace is judged before the two
// are compared.
Json linkJson(bool available = true, const std::string& ns = "projects", Json reference = referenceJson()) {
  return Json{{"id", "l-1"},
              {"namespace", ns},
              {"targetId", "p-1"},
              {"available", available},
              {"reference", std::move(reference)}};
}

// The port hands history out as plain Json, so the checks concern the envelope: the schema
// version, the resource id and the presence of the lists. The entry inside is just a filler with a
// revision and a day.
Json historyJson(const std::string& id = kRes) {
  return Json{{"schemaVersion", 1},
              {"resourceId", id},
              {"history", Json::array({Json{{"revision", 3}, {"created_at", "2026-11-04"}}})},
              {"readings", Json::array()}};
}

// The parameters of the latest call to the RPC, parsed so that they are compared as values and not
// as text. An RPC that was never called gives null, which differs from any expected object;
// without that exit, back() would be read from an empty list.
Json lastParams(const StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// The HTTP status is 400 whatever the code, so the failure a test sees is decided by the code and
// the message alone.
kit::backend::BackendError refusal(const std::string& code, const std::string& message = "refused") {
  return kit::backend::BackendError(400, code, message);
}

// Matches a WriteFailure of one kind, whichever fault caused it. The kind is captured by value
// because the returned outcome is used long after this call has ended. A mismatch prints both the
// wanted kind and the failure that came instead.
FaultOutcome failsWithKind(WriteOutcome kind) {
  return FaultOutcome::matches([kind](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    if (isWriteFailure(error, kind)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "not " << std::string(writeOutcomeKey(kind)) << ": " << talvaris::testing::failureText(error);
  });
}

// The document counterpart of failsWithKind: the document store reports a ResourceDocumentFailure
// with a text code, so the match is on that code and not on a WriteOutcome.
FaultOutcome failsWithDocumentCode(std::string code) {
  return talvaris::testing::failsWithCode<ResourceDocumentFailure>(std::move(code));
}

// A file answer of the edge function: the raw bytes are the whole body, with no JSON around them.
// It carries no file name, hash or size, so whatever the download checks or reports about these
// must come from the version that was asked for.
kit::http::Response bytesReply(const std::string& bytes) {
  kit::http::Response response;
  response.status = 200;
  response.headers.set("Content-Type", "application/octet-stream");
  response.body = bytes;
  return response;
}

// Both tables are checked directly, without a backend. P0001 and the empty code stand for codes
// the resource table does not know: they must end as unavailable, so that a new backend code is
// never reported as the user's invalid input.
TEST(ResourceRefusalCodes, MapTheBackendCodes) {
  const std::pair<const char*, WriteOutcome> rows[] = {
      {"42501", WriteOutcome::denied},   {"PGRST301", WriteOutcome::denied},
      {"40001", WriteOutcome::conflict}, {"P5240", WriteOutcome::blocked},
      {"22023", WriteOutcome::invalid},  {"22P02", WriteOutcome::invalid},
      {"22007", WriteOutcome::invalid},  {"22008", WriteOutcome::invalid},
      {"23514", WriteOutcome::invalid},  {"23505", WriteOutcome::invalid},
      {"23502", WriteOutcome::invalid},  {"P0001", WriteOutcome::unavailable},
      {"", WriteOutcome::unavailable},
  };
  for (const auto& [code, kind] : rows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(resourceRefusalKind(code), kind);
  }
  // The document table is not a copy of the resource one. 22007 is invalid input for a resource
  // but unconfirmed for a document, and P5175, P5176 and P5177 have document codes of their own.
  // Changing one table therefore does not call for the same change in the other.
  const std::pair<const char*, const char*> documentRows[] = {
      {"42501", "resource_documents.access_denied"},     {"PGRST301", "resource_documents.access_denied"},
      {"40001", "resource_documents.revision_conflict"}, {"P5175", "resource_documents.quota_unconfigured"},
      {"P5176", "resource_documents.quota_exceeded"},    {"P5177", "resource_documents.unverified"},
      {"22023", "resource_documents.invalid_input"},     {"22P02", "resource_documents.invalid_input"},
      {"23514", "resource_documents.invalid_input"},     {"23502", "resource_documents.invalid_input"},
      {"23505", "resource_documents.invalid_input"},     {"22007", "resource_documents.unconfirmed"},
  };
  for (const auto& [code, mapped] : documentRows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(resourceDocumentRefusalCode(code), mapped);
  }
}

// A field is named only when two conditions hold together: the code is 22023 and the message
// starts with "resources.". Each of the last two rows breaks one of them. "resources.vin" under
// 22023 gives "vin"; the same text under 23514 gives no field.
TEST(SupabaseResourceStore, AnInvalidInputNamesTheFieldOnlyForTheResourcesPrefix) {
  struct Row {
    const char* name;
    std::string code;
    std::string message;
    std::optional<std::string> field;
  };
  const Row rows[] = {
      {"a named field", "22023", "resources.vin", "vin"},
      {"another message", "22023", "bad input", std::nullopt},
      {"another code with the prefix", "23514", "resources.vin", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    // The handler throws instead of returning, which is how the fake answers an RPC with a
    // refusal. It captures row by reference; that holds because the future is settled before the
    // loop moves on.
    world.fake->onRpc("apply_my_resource_command",
                      [&](const Json&, const auto&) -> Json { throw refusal(row.code, row.message); });
    SupabaseResourceStore store(world.client);
    auto future = store.command(Json::object(), 3, "update", orgId(), "r-1", kResId);
    world.settle(future);
    ASSERT_TRUE(future.hasError());
    // All three rows are the same kind of failure, so a lost or wrongly added field shows up in
    // the next check and not here.
    EXPECT_TRUE(isWriteFailure(future.error(), WriteOutcome::invalid));
    EXPECT_EQ(writeFailureKeyOf(future.error(), WriteOutcome::invalid), row.field);
  }
}

// Parameters are compared as whole objects, so a missing, renamed or extra key fails as well as a
// wrong value. World and store are shared by the rows, and lastParams reads the latest call, so
// each row must be settled and checked before the next one runs: the two list rows go to the same
// RPC.
TEST(SupabaseResourceStore, SendsEachCallsParameters) {
  StoreTestWorld world;
  world.fake->onRpc("list_my_resources", [](const Json&, const auto&) { return pageJson({}); });
  // The id "new-1" belongs to no resource in the test. The receipt is still accepted because the
  // one command below is a create, which has no id of its own to compare it with.
  world.fake->onRpc("apply_my_resource_command",
                    [](const Json&, const auto&) { return receiptJson("new-1"); });
  world.fake->onRpc("create_my_resource_place", [](const Json&, const auto&) { return Json("place-1"); });
  world.fake->onRpc("search_my_resource_references", [](const Json&, const auto&) {
    return Json{{"available", true}, {"items", Json::array()}};
  });
  SupabaseResourceStore store(world.client);
  // discard drops the value and keeps the failure, so calls with different result types fit in one
  // table as Future<void>.
  struct Row {
    const char* name;
    std::function<kit::Future<void>()> call;
    const char* rpc;
    Json params;
  };
  // An absent optional is sent as an explicit null and not left out: the first page has a null
  // after_id_input, all kinds is a null kind_input, and a create has neither a resource id nor an
  // expected revision. parent_id_input is null even when a property is given, since createPlace
  // takes no parent.
  const Row rows[] = {
      {"the first page of vehicles",
       [&] {
         return talvaris::testing::discard(
             store.list(std::nullopt, false, ResourceKind::vehicle, orgId(), "ab"));
       },
       "list_my_resources",
       Json{{"organization_id_input", kOrg},
            {"kind_input", "vehicle"},
            {"query_input", "ab"},
            {"archived_input", false},
            {"after_id_input", nullptr}}},
      {"a further page of all kinds",
       [&] { return talvaris::testing::discard(store.list(kResId, true, std::nullopt, orgId(), "")); },
       "list_my_resources",
       Json{{"organization_id_input", kOrg},
            {"kind_input", nullptr},
            {"query_input", ""},
            {"archived_input", true},
            {"after_id_input", kRes}}},
      {"a create",
       [&] {
         return talvaris::testing::discard(
             store.command(Json{{"name", "Koparka"}}, std::nullopt, "create", orgId(), "r-1", std::nullopt));
       },
       "apply_my_resource_command",
       Json{{"organization_id_input", kOrg},
            {"request_id_input", "r-1"},
            {"operation_input", "create"},
            {"resource_id_input", nullptr},
            {"expected_revision_input", nullptr},
            {"changes_input", Json{{"name", "Koparka"}}}}},
      {"a room",
       [&] { return talvaris::testing::discard(store.createPlace("Pokój 1", orgId(), kResId, "r-2")); },
       "create_my_resource_place",
       Json{{"organization_id_input", kOrg},
            {"name_input", "Pokój 1"},
            {"request_id_input", "r-2"},
            {"property_id_input", kRes},
            {"parent_id_input", nullptr}}},
      {"a search",
       [&] { return talvaris::testing::discard(store.searchReferences("workers", orgId(), "an")); },
       "search_my_resource_references",
       Json{{"organization_id_input", kOrg}, {"namespace_input", "workers"}, {"query_input", "an"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto future = row.call();
    world.settle(future);
    // Checked before the parameters so that a reply refused by the store is reported with its own
    // text. The handlers return well-formed replies, so an empty text is expected for each row.
    EXPECT_EQ(talvaris::testing::failureText(future), "");
    EXPECT_EQ(lastParams(world, row.rpc), row.params);
  }
}

// One reply of one operation and the failure it must give ("" for none).
struct ReplyRow {
  // Not owned: the text must live until runReplyRows has finished. Literals do; names put together
  // at run time need storage that does not move.
  const char* name;
  const char* rpc;
  Json reply;
  std::string outcome;
  // Takes the store as an argument because runReplyRows makes a new one for each row, after the
  // table has been built.
  std::function<kit::Future<void>(SupabaseResourceStore&)> call;
};

// Each row gets its own world, so neither a handler nor a recorded call carries over from the row
// before. The outcome is compared as the whole failure text, with "" meaning that the call
// succeeded; a row thus proves which check refused the reply and not merely that one did.
void runReplyRows(const std::vector<ReplyRow>& rows) {
  for (const ReplyRow& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    world.fake->onRpc(row.rpc, [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseResourceStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, row.call(store)), row.outcome);
  }
}

TEST(SupabaseResourceStore, ChecksPagesRecordsAndReceipts) {
  const auto list = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.list(std::nullopt, false, std::nullopt, orgId(), ""));
  };
  const auto get = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.get(orgId(), kResId));
  };
  // Named for the case it covers, a command on an existing resource; the operation sent is
  // "archive". Since kResId is passed in, the receipt must name that same resource.
  const auto update = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.command(Json::object(), 3, "archive", orgId(), "r-1", kResId));
  };
  // A create knows no id beforehand, so its receipt may name any id that is not blank: "new-7"
  // passes and two spaces do not.
  const auto create = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(
        s.command(Json::object(), std::nullopt, "create", orgId(), "r-1", std::nullopt));
  };
  // 51 different ids, so the refusal of this page cannot come from a repeated id; the number of
  // records is what is wrong with it.
  std::vector<Json> many;
  for (int i = 1; i <= 51; ++i) many.push_back(resourceJson(i));
  // The rows run from the outside of a reply to the inside: the envelope must be an object, then
  // the page's own fields, then each record, then the order of ids. A cursor has to be the id of
  // the last record: with records 1 and 2, cursor 2 passes and cursor 1 is refused. Too many
  // records and repeated ids share that same cursor text. For receipts, a revision of 0 and a
  // missing replayed flag are refused just like a foreign id.
  runReplyRows({
      {"a page with a cursor", "list_my_resources",
       pageJson({resourceJson(1), resourceJson(2)}, resourceUuidOf(2)), "", list},
      {"a cursor that is a number", "list_my_resources", pageJson({resourceJson(1)}, 5),
       "Invalid resource page", list},
      {"readOnly a text", "list_my_resources", jsonWith(pageJson({}), {"readOnly"}, "no"),
       "Invalid resource page", list},
      {"another organization's page", "list_my_resources", pageJson({}, nullptr, kOtherOrg),
       "Invalid resource page", list},
      {"a record of another organization", "list_my_resources",
       pageJson({resourceJson(1, "equipment", kOtherOrg)}), "Invalid resource scope", list},
      {"51 records", "list_my_resources", pageJson(many), "Invalid resource cursor", list},
      {"two equal ids", "list_my_resources", pageJson({resourceJson(1), resourceJson(1)}),
       "Invalid resource cursor", list},
      {"a cursor that is not the last id", "list_my_resources",
       pageJson({resourceJson(1), resourceJson(2)}, resourceUuidOf(1)), "Invalid resource cursor", list},
      {"a list reply", "list_my_resources", Json::array(), "Invalid resource envelope", list},
      {"the resource", "get_my_resource", resourceJson(1), "", get},
      {"another resource", "get_my_resource", resourceJson(2), "Invalid resource scope", get},
      {"a broken record", "get_my_resource", jsonWith(resourceJson(1), {"status"}, "lost"),
       "Invalid resource condition or name", get},
      {"a receipt", "apply_my_resource_command", receiptJson(), "", update},
      {"a receipt of another resource", "apply_my_resource_command", receiptJson(resourceUuidOf(2)),
       "Invalid resource receipt", update},
      {"a receipt at revision 0", "apply_my_resource_command", receiptJson(kRes, 0),
       "Invalid resource receipt", update},
      {"a receipt without replayed", "apply_my_resource_command",
       kit::testing::jsonWithout(receiptJson(), {"replayed"}), "Invalid resource receipt", update},
      {"a create takes any new id", "apply_my_resource_command", receiptJson("new-7"), "", create},
      {"a create answered with a blank id", "apply_my_resource_command", receiptJson("  "),
       "Invalid resource receipt", create},
      {"a record with a blank id", "get_my_resource", jsonWith(resourceJson(1), {"id"}, ""),
       "Invalid resource id", get},
  });
}

// These replies differ in shape. Places, links, history and referenced resources are versioned
// objects, candidates are an object with an available flag, and a new place is answered with a
// bare JSON string, so there an object is the malformed reply.
TEST(SupabaseResourceStore, ChecksPlacesLinksCandidatesAndHistory) {
  const auto places = [](SupabaseResourceStore& s) { return talvaris::testing::discard(s.places(orgId())); };
  const auto createPlace = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.createPlace("A", orgId(), std::nullopt, "r-1"));
  };
  const auto links = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.links(orgId(), kResId));
  };
  const auto search = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.searchReferences("projects", orgId(), "ha"));
  };
  // The target is a project id; forTarget receives it as a ResourceLinkTarget. The reply is
  // checked twice for the organization, once on the envelope and once on each record, with a
  // different text for each.
  const auto forTarget = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.forTarget(ProjectId::require("p-1"), orgId()));
  };
  const auto history = [](SupabaseResourceStore& s) {
    return talvaris::testing::discard(s.history(orgId(), kResId));
  };
  // Both parent fields are null, which is valid. The refusal rows start from this place and change
  // one field, so the rest of it is known to pass.
  const Json place{{"id", "pl-1"}, {"name", "Magazyn"}, {"propertyId", nullptr}, {"parentId", nullptr}};
  // A list one longer than 30. Each entry is acceptable by itself, as the "candidates" row shows
  // with a single one.
  std::vector<Json> thirtyOne(31, referenceJson());
  // A link must have a reference exactly when it is available, and the two must name the same
  // target and namespace. Targets are compared without surrounding white space: " p-1\t" agrees
  // with "p-1", whichever side is padded. When both are blank they would agree too, so that row
  // proves that a blank target is refused by the reference's own check. For candidates, available
  // false goes with an empty list only, and one entry from another namespace refuses the whole
  // reply.
  runReplyRows({
      {"places", "list_my_resource_places", Json{{"schemaVersion", 1}, {"places", Json::array({place})}}, "",
       places},
      {"places not a list", "list_my_resource_places", Json{{"schemaVersion", 1}, {"places", 1}},
       "Invalid places", places},
      {"a place with a number parent", "list_my_resource_places",
       Json{{"schemaVersion", 1}, {"places", Json::array({jsonWith(place, {"parentId"}, 1)})}},
       "Invalid place", places},
      {"a place with a blank id", "list_my_resource_places",
       Json{{"schemaVersion", 1}, {"places", Json::array({jsonWith(place, {"id"}, " ")})}}, "Invalid place",
       places},
      {"a place id", "create_my_resource_place", Json("pl-2"), "", createPlace},
      {"a blank place id", "create_my_resource_place", Json(""), "Invalid place receipt", createPlace},
      {"a place receipt that is an object", "create_my_resource_place", Json{{"id", "pl-2"}},
       "Invalid place receipt", createPlace},
      {"links", "get_my_resource_links",
       Json{{"schemaVersion", 1}, {"links", Json::array({linkJson(), linkJson(false, "workers", nullptr)})}},
       "", links},
      {"available without a reference", "get_my_resource_links",
       Json{{"schemaVersion", 1}, {"links", Json::array({linkJson(true, "projects", nullptr)})}},
       "Invalid resource link", links},
      {"unavailable with a reference", "get_my_resource_links",
       Json{{"schemaVersion", 1}, {"links", Json::array({linkJson(false)})}}, "Invalid resource link", links},
      {"a customers link", "get_my_resource_links",
       Json{{"schemaVersion", 1}, {"links", Json::array({linkJson(true, "customers")})}},
       "Invalid resource link", links},
      {"a reference to another target", "get_my_resource_links",
       Json{{"schemaVersion", 1},
            {"links", Json::array({linkJson(true, "projects", referenceJson("projects", "p-2"))})}},
       "Resource link scope mismatch", links},
      {"a reference naming the link's target padded", "get_my_resource_links",
       Json{{"schemaVersion", 1},
            {"links", Json::array({linkJson(true, "projects", referenceJson("projects", " p-1\t"))})}},
       "", links},
      {"a link naming its target padded", "get_my_resource_links",
       Json{{"schemaVersion", 1}, {"links", Json::array({jsonWith(linkJson(), {"targetId"}, " p-1 ")})}}, "",
       links},
      {"a reference in the other namespace", "get_my_resource_links",
       Json{{"schemaVersion", 1},
            {"links", Json::array({linkJson(true, "projects", referenceJson("workers"))})}},
       "Resource link scope mismatch", links},
      {"a reference with a blank target", "get_my_resource_links",
       Json{{"schemaVersion", 1},
            {"links", Json::array({jsonWith(linkJson(true, "projects", referenceJson("projects", " ")),
                                            {"targetId"}, " ")})}},
       "Invalid resource reference", links},
      {"a link with a blank id", "get_my_resource_links",
       Json{{"schemaVersion", 1}, {"links", Json::array({jsonWith(linkJson(), {"id"}, "")})}},
       "Invalid resource link", links},
      {"links not a list", "get_my_resource_links", Json{{"schemaVersion", 1}}, "Invalid resource links",
       links},
      {"candidates", "search_my_resource_references",
       Json{{"available", true}, {"items", Json::array({referenceJson()})}}, "", search},
      {"not available and empty", "search_my_resource_references",
       Json{{"available", false}, {"items", Json::array()}}, "", search},
      {"not available with items", "search_my_resource_references",
       Json{{"available", false}, {"items", Json::array({referenceJson()})}}, "Invalid resource candidates",
       search},
      {"31 candidates", "search_my_resource_references",
       Json{{"available", true}, {"items", Json::array(std::move(thirtyOne))}},
       "Resource candidate scope mismatch", search},
      {"a worker among projects", "search_my_resource_references",
       Json{{"available", true}, {"items", Json::array({referenceJson("workers")})}},
       "Resource candidate scope mismatch", search},
      {"referenced resources", "list_my_referenced_resources",
       Json{{"schemaVersion", 1}, {"organizationId", kOrg}, {"records", Json::array({resourceJson(1)})}}, "",
       forTarget},
      {"a referenced resource of another organization", "list_my_referenced_resources",
       Json{{"schemaVersion", 1},
            {"organizationId", kOrg},
            {"records", Json::array({resourceJson(1, "equipment", kOtherOrg)})}},
       "Invalid resource scope", forTarget},
      {"referenced resources of another organization", "list_my_referenced_resources",
       Json{{"schemaVersion", 1}, {"organizationId", kOtherOrg}, {"records", Json::array()}},
       "Invalid referenced resources", forTarget},
      {"history", "get_my_resource_history", historyJson(), "", history},
      {"another resource's history", "get_my_resource_history", historyJson(resourceUuidOf(2)),
       "Invalid resource history", history},
      {"history without readings", "get_my_resource_history",
       kit::testing::jsonWithout(historyJson(), {"readings"}), "Invalid resource history", history},
  });
}

// Guards the schema check of each versioned reply, so that a reply in another layout is refused
// and not half read. The bare place id and the candidates carry no version in these tests and so
// have no entry here.
TEST(SupabaseResourceStore, EveryVersionedReplyIsRefusedWithoutItsSchemaVersionOrWithAnother) {
  struct Call {
    const char* name;
    const char* rpc;
    Json reply;
    // The text this operation gives for a bad version. It is the same text as for its other
    // envelope faults, so it differs from call to call.
    const char* refusal;
    std::function<kit::Future<void>(SupabaseResourceStore&)> call;
  };
  const Json place{{"id", "pl-1"}, {"name", "Magazyn"}, {"propertyId", nullptr}, {"parentId", nullptr}};
  // Each reply here must be one the store accepts as it stands. The three broken variants are
  // derived from it, and they prove something only if the version is the sole thing wrong.
  const std::vector<Call> calls{
      {"a page", "list_my_resources", pageJson({resourceJson(1)}), "Invalid resource page",
       [](SupabaseResourceStore& s) {
         return talvaris::testing::discard(s.list(std::nullopt, false, std::nullopt, orgId(), ""));
       }},
      {"a receipt", "apply_my_resource_command", receiptJson(), "Invalid resource receipt",
       [](SupabaseResourceStore& s) {
         return talvaris::testing::discard(s.command(Json::object(), 3, "archive", orgId(), "r-1", kResId));
       }},
      {"places", "list_my_resource_places", Json{{"schemaVersion", 1}, {"places", Json::array({place})}},
       "Invalid places",
       [](SupabaseResourceStore& s) { return talvaris::testing::discard(s.places(orgId())); }},
      {"links", "get_my_resource_links", Json{{"schemaVersion", 1}, {"links", Json::array({linkJson()})}},
       "Invalid resource links",
       [](SupabaseResourceStore& s) { return talvaris::testing::discard(s.links(orgId(), kResId)); }},
      {"referenced resources", "list_my_referenced_resources",
       Json{{"schemaVersion", 1}, {"organizationId", kOrg}, {"records", Json::array({resourceJson(1)})}},
       "Invalid referenced resources",
       [](SupabaseResourceStore& s) {
         return talvaris::testing::discard(s.forTarget(ProjectId::require("p-1"), orgId()));
       }},
      {"history", "get_my_resource_history", historyJson(), "Invalid resource history",
       [](SupabaseResourceStore& s) { return talvaris::testing::discard(s.history(orgId(), kResId)); }},
  };
  std::deque<std::string> names;  // the rows' names stay where they are
  std::vector<ReplyRow> rows;
  // Adds one row whose name joins the call and the variant, such as "a page without its schema
  // version". The row keeps only a pointer into the stored name. push_back on a deque leaves
  // existing elements in place; a vector could move its strings when it grows and leave earlier
  // rows pointing at freed text.
  auto row = [&](const Call& c, const char* what, Json reply, const char* outcome) {
    names.push_back(std::string(c.name) + what);
    rows.push_back({names.back().c_str(), c.rpc, std::move(reply), outcome, c.call});
  };
  // Six calls with four variants each give 24 rows. The unchanged reply comes first as the
  // control: it must pass for the other three to mean anything.
  for (const Call& c : calls) {
    row(c, " as sent", c.reply, "");
    row(c, " without its schema version", kit::testing::jsonWithout(c.reply, {"schemaVersion"}), c.refusal);
    row(c, " of schema version 2", jsonWith(c.reply, {"schemaVersion"}, 2), c.refusal);
    // The text "1" looks like the right version but is not a number, so the check must compare
    // without converting.
    row(c, " with the version as a text", jsonWith(c.reply, {"schemaVersion"}, "1"), c.refusal);
  }
  // names is still alive here, which the pointers in rows depend on.
  runReplyRows(rows);
}

// An unavailable namespace gives no list at all, not an empty one. A caller can therefore tell
// "this cannot be searched" from "nothing was found", which is a present but empty vector.
TEST(SupabaseResourceStore, UnavailableCandidatesAreNone) {
  StoreTestWorld world;
  world.fake->onRpc("search_my_resource_references", [](const Json&, const auto&) {
    return Json{{"available", false}, {"items", Json::array()}};
  });
  SupabaseResourceStore store(world.client);
  EXPECT_EQ(talvaris::testing::settledValue(world, store.searchReferences("workers", orgId(), "an")),
            std::nullopt);
}

// An upload succeeds only if the stored document proves it: right document, organization and
// resource, and a current version that is verified and has the size and SHA-256 of the bytes sent.
// A 200 answer alone is not enough.
TEST(SupabaseResourceDocumentStore, UploadSendsTheBytesOnceAndReturnsOnlyAVerifiedReceipt) {
  const std::string bytes = "%PDF-1.7 plan";
  const std::string sha = kit::sha256Hex(bytes);
  // A reply whose document is the one the upload names, so that the rows built with it differ only
  // in the current version.
  const auto stored = [&](Json current) {
    return Json{{"document", documentJson(1, kOrg, kRes, std::move(current))}};
  };
  const std::int64_t size = static_cast<std::int64_t>(bytes.size());
  struct Row {
    const char* name;
    Json reply;
    std::string outcome;
  };
  // Each refusal row breaks one condition. 64 times 'a' has the length of a SHA-256 in hex, so it
  // is refused for being a different hash and not for its form. The bytes are 13 long, so the
  // wrong size is 14. The row with document 2 has a fully matching version, which shows that the
  // identity is checked as well as the content.
  const Row rows[] = {
      {"a verified version of the bytes", stored(versionJson(2, size, sha)), ""},
      {"a pending version", stored(versionJson(2, size, sha, false)), "Upload not verified"},
      {"another hash", stored(versionJson(2, size, std::string(64, 'a'))), "Upload not verified"},
      {"another size", stored(versionJson(2, size + 1, sha)), "Upload not verified"},
      {"no current version", stored(nullptr), "Upload not verified"},
      {"another document",
       Json{{"document", jsonWith(documentJson(2, kOrg, kRes, versionJson(2, size, sha)), {"title"}, "x")}},
       "Invalid document scope"},
      {"no document", Json::object(), "Invalid document object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    world.fake->onFunction("resource-documents", [&](const kit::http::Request&, const auto&) {
      return kit::backend::testing::FakeBackend::jsonResponse(200, row.reply);
    });
    SupabaseResourceDocumentStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.upload(bytes, documentIdOf(1), 2, "Plan ść.pdf",
                                      ResourceDocumentKind::protocol, orgId(), "r-9", kResId)),
              row.outcome);
    const auto calls = world.fake->callsTo("POST", "/functions/v1/resource-documents");
    // One call for each row, the refused ones included: an unproven receipt must not make the
    // store send the file again. It is an ASSERT because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, bytes);
    // The body is nothing but the file, so everything else travels in headers. The file name is
    // percent-encoded as UTF-8 because of its space and its non-ASCII letters: the space becomes
    // %20, ś the two bytes C5 9B and ć the two bytes C4 87.
    const std::pair<const char*, std::string> headers[] = {{"Content-Type", "application/octet-stream"},
                                                           {"x-document-operation", "upload"},
                                                           {"x-organization-id", kOrg},
                                                           {"x-resource-id", kRes},
                                                           {"x-document-id", documentUuidOf(1)},
                                                           {"x-expected-revision", "2"},
                                                           {"x-request-id", "r-9"},
                                                           {"x-document-kind", "protocol"},
                                                           {"x-file-name", "Plan%20%C5%9B%C4%87.pdf"}};
    // A missing header reads as "-", which none of the expected values is, so it fails with the
    // header's name instead of stopping the test.
    for (const auto& [name, value] : headers)
      EXPECT_EQ(calls[0].headers.get(name).value_or("-"), value) << name;
  }
}

// The size is judged before anything is sent. The limit is inclusive: 8 * 1024 * 1024 = 8388608
// bytes pass, one more is refused, and so is an empty file.
TEST(SupabaseResourceDocumentStore, RefusesEmptyAndOversizedFilesWithoutACall) {
  struct Row {
    const char* name;
    std::size_t size;
    std::string outcome;
  };
  const Row rows[] = {
      {"empty", 0, "resource_documents.invalid_file"},
      {"8 MiB + 1", 8388609, "resource_documents.invalid_file"},
      {"8 MiB", 8388608, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    const std::string bytes(row.size, 'x');
    // The function would confirm any size, the refused ones too, so an invalid_file outcome can
    // come only from the store's own check.
    world.fake->onFunction("resource-documents", [&](const kit::http::Request&, const auto&) {
      return kit::backend::testing::FakeBackend::jsonResponse(
          200, Json{{"document", documentJson(1, kOrg, kRes,
                                              versionJson(1, static_cast<std::int64_t>(bytes.size()),
                                                          kit::sha256Hex(bytes)))}});
    });
    SupabaseResourceDocumentStore store(world.client);
    // A new document: no id, and 0 as the expected revision because there is nothing yet to
    // revise.
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.upload(bytes, std::nullopt, 0, "a.pdf", ResourceDocumentKind::documentation,
                                      orgId(), "r-1", kResId)),
              row.outcome);
    const auto calls = world.fake->callsTo("POST", "/functions/v1/resource-documents");
    // An expected success means exactly one call; an expected refusal means that the backend was
    // never reached.
    EXPECT_EQ(calls.size(), row.outcome.empty() ? 1u : 0u);
    // For a new document the id header is left out, not sent empty. The guard is needed because
    // the refused rows have no call to look at.
    if (!calls.empty()) EXPECT_FALSE(calls[0].headers.get("x-document-id").has_value());
  }
}

// Downloaded bytes are handed out only after they match the size and hash of the version asked
// for; otherwise the caller gets a failure and no bytes.
TEST(SupabaseResourceDocumentStore, DownloadHandsOutOnlyTheVersionsBytes) {
  const std::string bytes = "verified bytes";
  const ResourceDocumentVersion version = ResourceDocumentVersion::fromJson(
      versionJson(1, static_cast<std::int64_t>(bytes.size()), kit::sha256Hex(bytes)));
  struct Row {
    const char* name;
    kit::http::Response reply;
    bool verified;
    std::string outcome;
    std::size_t calls;
  };
  // "verified bytez" has the same 14 bytes in length as the original, so only the hash can tell
  // them apart; the added "!" makes 15. The last row would return the right bytes, but an
  // unverified version is refused before any call, hence the 0.
  const Row rows[] = {
      {"the bytes", bytesReply(bytes), true, "", 1},
      {"one byte changed", bytesReply("verified bytez"), true, "resource_documents.unconfirmed", 1},
      {"one byte more", bytesReply(bytes + "!"), true, "resource_documents.unconfirmed", 1},
      {"an unverified version", bytesReply(bytes), false, "resource_documents.unverified", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    world.fake->onFunction("resource-documents",
                           [&](const kit::http::Request&, const auto&) { return row.reply; });
    SupabaseResourceDocumentStore store(world.client);
    // A copy that differs from version in the flag alone, so the last row is refused for being
    // unverified and not for its size or hash.
    ResourceDocumentVersion asked = version;
    asked.verified = row.verified;
    auto download = store.download(orgId(), kResId, asked);
    world.settle(download);
    EXPECT_EQ(talvaris::testing::failureText(download), row.outcome);
    const auto calls = world.fake->callsTo("POST", "/functions/v1/resource-documents");
    // The count must be certain before calls[0] is read below. The inner checks run just for the
    // first row, the one that yields a value.
    ASSERT_EQ(calls.size(), row.calls);
    if (download.hasValue()) {
      EXPECT_EQ(download.value().bytes, bytes);
      // The reply carried no name, so this one comes from the version record.
      EXPECT_EQ(download.value().safeFileName, "instrukcja-1.pdf");
      EXPECT_EQ(calls[0].headers.get("x-document-operation").value_or(""), "download");
      // Unlike an upload, a download sends a JSON body, and the version id is all it holds. The
      // operation header is what tells the function which of the two is meant.
      EXPECT_EQ(kit::json::parseStrict(calls[0].body, "body"),
                (Json{{"versionId", version.versionId.value()}}));
    }
  }
}

// The function reports its refusals as a code in the JSON body. The status is 409 in each row, so
// the body alone decides the outcome. A code from another module becomes unconfirmed even though
// its ending, "quota_exceeded", is one this module knows, and so does an answer without a code.
TEST(SupabaseResourceDocumentStore, FunctionErrorsKeepOnlyTheKnownCodes) {
  struct Row {
    const char* name;
    Json body;
    std::string outcome;
  };
  const Row rows[] = {
      {"quota", Json{{"code", "resource_documents.quota_exceeded"}}, "resource_documents.quota_exceeded"},
      {"authentication", Json{{"code", "resource_documents.authentication_required"}},
       "resource_documents.authentication_required"},
      {"another module's code", Json{{"code", "project_documents.quota_exceeded"}},
       "resource_documents.unconfirmed"},
      {"no code", Json::object(), "resource_documents.unconfirmed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    world.fake->onFunction("resource-documents", [&](const kit::http::Request&, const auto&) {
      return kit::backend::testing::FakeBackend::jsonResponse(409, row.body);
    });
    SupabaseResourceDocumentStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.upload("x", std::nullopt, 0, "a.pdf", ResourceDocumentKind::photo, orgId(),
                                      "r-1", kResId)),
              row.outcome);
  }
}

// Runs the same set of faults against each operation of both stores, so that a new way of handling
// one fault in one operation stands out. The handlers below are the healthy answers; the
// wrong-organization answer of each operation is given in its matrix entry.
TEST(SupabaseResourceStores, FaultMatrix) {
  StoreTestWorld world;
  const std::string bytes = "%PDF-1.7";
  // Describes exactly the bytes that are uploaded and served below. If the two drifted apart,
  // upload and download would fail their content checks even without a fault.
  const Json verified = versionJson(1, static_cast<std::int64_t>(bytes.size()), kit::sha256Hex(bytes));
  world.fake->onRpc("list_my_resources",
                    [](const Json&, const auto&) { return pageJson({resourceJson(1)}); });
  world.fake->onRpc("get_my_resource", [](const Json&, const auto&) { return resourceJson(1); });
  world.fake->onRpc("apply_my_resource_command", [](const Json&, const auto&) { return receiptJson(); });
  world.fake->onRpc("list_my_resource_places", [](const Json&, const auto&) {
    return Json{{"schemaVersion", 1}, {"places", Json::array()}};
  });
  world.fake->onRpc("create_my_resource_place", [](const Json&, const auto&) { return Json("pl-1"); });
  world.fake->onRpc("list_my_referenced_resources", [](const Json&, const auto&) {
    return Json{{"schemaVersion", 1}, {"organizationId", kOrg}, {"records", Json::array({resourceJson(1)})}};
  });
  world.fake->onRpc("get_my_resource_links", [](const Json&, const auto&) {
    return Json{{"schemaVersion", 1}, {"links", Json::array()}};
  });
  world.fake->onRpc("search_my_resource_references", [](const Json&, const auto&) {
    return Json{{"available", true}, {"items", Json::array()}};
  });
  world.fake->onRpc("get_my_resource_history", [](const Json&, const auto&) { return historyJson(); });
  world.fake->onRpc("list_my_resource_documents",
                    [](const Json&, const auto&) { return documentPageJson({documentJson(1)}); });
  world.fake->onRpc("get_my_resource_document", [](const Json&, const auto&) {
    return Json{{"document", documentJson(1)}, {"versions", Json::array()}, {"nextVersionCursor", nullptr}};
  });
  world.fake->onRpc("apply_my_resource_document_command",
                    [](const Json&, const auto&) { return documentJson(1); });
  world.fake->onFunction("resource-documents", [&](const kit::http::Request& request, const auto&) {
    // Both file operations go to one endpoint, so the handler has to tell them apart by the
    // operation header: raw bytes for a download, the document as JSON for an upload.
    if (request.headers.get("x-document-operation") == std::optional<std::string>("download"))
      return bytesReply(bytes);
    return kit::backend::testing::FakeBackend::jsonResponse(
        200, Json{{"document", documentJson(1, kOrg, kRes, verified)}});
  });
  SupabaseResourceStore store(world.client);
  SupabaseResourceDocumentStore documents(world.client);
  // Built from the same JSON as the upload's reply and marked verified, so the download gets past
  // its check before the call and reaches the function, where the faults are.
  const ResourceDocumentVersion version = ResourceDocumentVersion::fromJson(verified);

  // Starts from the outcomes in which a failure passes through unchanged and replaces the five in
  // which the backend answered with an error of its own. Timeouts and malformed JSON are not
  // replaced, since RPC transport errors are not translated. The outcome for a foreign reply
  // differs by operation, so the caller supplies it.
  const auto resourceFaults = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithKind(WriteOutcome::unavailable)},
         {StoreFault::insufficientPrivilege, failsWithKind(WriteOutcome::denied)},
         {StoreFault::jwtExpired, failsWithKind(WriteOutcome::denied)},
         {StoreFault::serializationFailure, failsWithKind(WriteOutcome::conflict)},
         {StoreFault::invalidParameter, failsWithKind(WriteOutcome::invalid)}});
  };
  // The same five faults, but as document codes. A server error has no code that the document
  // table knows, so it ends as unconfirmed where the resource store says unavailable.
  const auto documentFaults = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithDocumentCode("resource_documents.unconfirmed")},
         {StoreFault::insufficientPrivilege, failsWithDocumentCode("resource_documents.access_denied")},
         {StoreFault::jwtExpired, failsWithDocumentCode("resource_documents.access_denied")},
         {StoreFault::serializationFailure, failsWithDocumentCode("resource_documents.revision_conflict")},
         {StoreFault::invalidParameter, failsWithDocumentCode("resource_documents.invalid_input")}});
  };
  // The function's errors carry no document code here: every refusal and a lost answer are unconfirmed.
  const auto functionFaults = [](FaultOutcome otherOrganization, FaultOutcome malformed) {
    // Here a timeout is translated too, unlike with the RPCs: no answer arrived, so the result
    // cannot be confirmed. Malformed JSON is left to the caller because the two operations differ.
    // An upload parses its reply and fails on the format; a download treats any body as file
    // bytes, and wrong bytes are unconfirmed.
    const FaultOutcome unconfirmed = failsWithDocumentCode("resource_documents.unconfirmed");
    return talvaris::testing::withOutcomes(talvaris::testing::passThroughFaults(std::move(otherOrganization)),
                                           {{StoreFault::timeout, unconfirmed},
                                            {StoreFault::malformedJson, std::move(malformed)},
                                            {StoreFault::serverError, unconfirmed},
                                            {StoreFault::insufficientPrivilege, unconfirmed},
                                            {StoreFault::jwtExpired, unconfirmed},
                                            {StoreFault::serializationFailure, unconfirmed},
                                            {StoreFault::invalidParameter, unconfirmed}});
  };
  const auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  using talvaris::testing::discard;
  // Each entry pairs a call with its expected outcomes, and foreignReply is an answer that belongs
  // elsewhere. Where a reply has no organization field, another mark shows this: resource 9 in a
  // receipt or history, target "p-9" in a link, a worker among projects. The replies for places
  // and createPlace hold nothing to compare, so those two are expected to succeed.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "list",
            .method = "POST",
            .path = rpc("list_my_resources"),
            .foreignReply = pageJson({resourceJson(1, "equipment", kOtherOrg)}),
            .call = [&] { return discard(store.list(std::nullopt, false, std::nullopt, orgId(), "")); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Invalid resource scope"))},
          {{.name = "get",
            .method = "POST",
            .path = rpc("get_my_resource"),
            .foreignReply = resourceJson(1, "equipment", kOtherOrg),
            .call = [&] { return discard(store.get(orgId(), kResId)); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Invalid resource scope"))},
          {{.name = "command",
            .method = "POST",
            .path = rpc("apply_my_resource_command"),
            .foreignReply = receiptJson(resourceUuidOf(9)),
            .call =
                [&] { return discard(store.command(Json::object(), 3, "archive", orgId(), "r-1", kResId)); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Invalid resource receipt"))},
          {{.name = "places",
            .method = "POST",
            .path = rpc("list_my_resource_places"),
            .foreignReply = Json{{"schemaVersion", 1}, {"places", Json::array()}},
            .call = [&] { return discard(store.places(orgId())); }},
           resourceFaults(FaultOutcome::succeeds())},
          {{.name = "createPlace",
            .method = "POST",
            .path = rpc("create_my_resource_place"),
            .foreignReply = Json("pl-9"),
            .call = [&] { return discard(store.createPlace("A", orgId(), std::nullopt, "r-1")); }},
           resourceFaults(FaultOutcome::succeeds())},
          {{.name = "forTarget",
            .method = "POST",
            .path = rpc("list_my_referenced_resources"),
            .foreignReply = Json{{"schemaVersion", 1},
                                 {"organizationId", kOrg},
                                 {"records", Json::array({resourceJson(1, "equipment", kOtherOrg)})}},
            .call = [&] { return discard(store.forTarget(ProjectId::require("p-1"), orgId())); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Invalid resource scope"))},
          {{.name = "links",
            .method = "POST",
            .path = rpc("get_my_resource_links"),
            .foreignReply =
                Json{{"schemaVersion", 1},
                     {"links", Json::array({linkJson(true, "projects", referenceJson("projects", "p-9"))})}},
            .call = [&] { return discard(store.links(orgId(), kResId)); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Resource link scope mismatch"))},
          {{.name = "searchReferences",
            .method = "POST",
            .path = rpc("search_my_resource_references"),
            .foreignReply = Json{{"available", true}, {"items", Json::array({referenceJson("workers")})}},
            .call = [&] { return discard(store.searchReferences("projects", orgId(), "ha")); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Resource candidate scope mismatch"))},
          {{.name = "history",
            .method = "POST",
            .path = rpc("get_my_resource_history"),
            .foreignReply = historyJson(resourceUuidOf(9)),
            .call = [&] { return discard(store.history(orgId(), kResId)); }},
           resourceFaults(FaultOutcome::throws<kit::FormatError>("Invalid resource history"))},
          {{.name = "documents list",
            .method = "POST",
            .path = rpc("list_my_resource_documents"),
            .foreignReply = documentPageJson({documentJson(1, kOtherOrg)}),
            .call = [&] { return discard(documents.list(std::nullopt, false, orgId(), kResId)); }},
           documentFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
          {{.name = "documents get",
            .method = "POST",
            .path = rpc("get_my_resource_document"),
            .foreignReply = Json{{"document", documentJson(1, kOtherOrg)},
                                 {"versions", Json::array()},
                                 {"nextVersionCursor", nullptr}},
            .call = [&] { return discard(documents.get(std::nullopt, documentIdOf(1), orgId(), kResId)); }},
           documentFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
          {{.name = "documents command",
            .method = "POST",
            .path = rpc("apply_my_resource_document_command"),
            .foreignReply = documentJson(1, kOtherOrg),
            .call =
                [&] {
                  // The organization is the only thing wrong in the foreign reply, as it names the
                  // same document 1 that is asked for here.
                  return discard(documents.command("archive", documentIdOf(1), 2, orgId(), Json::object(),
                                                   "r-1", kResId));
                }},
           documentFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
          {{.name = "documents upload",
            .method = "POST",
            .path = "/functions/v1/resource-documents",
            .foreignReply = Json{{"document", documentJson(1, kOtherOrg, kRes, verified)}},
            .call =
                [&] {
                  // The foreign reply to this upload holds the verified version of these very
                  // bytes. The content check would pass, so the refusal proves that the
                  // organization is checked as well. The download's foreign reply has no
                  // organization to compare; it is refused because its body is not the version's
                  // bytes.
                  return discard(documents.upload(bytes, std::nullopt, 0, "a.pdf",
                                                  ResourceDocumentKind::photo, orgId(), "r-1", kResId));
                }},
           functionFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"),
                          FaultOutcome::formatError())},
          {{.name = "documents download",
            .method = "POST",
            .path = "/functions/v1/resource-documents",
            .foreignReply = Json{{"bytes", "not a file"}},
            .call = [&] { return discard(documents.download(orgId(), kResId, version)); }},
           functionFaults(failsWithDocumentCode("resource_documents.unconfirmed"),
                          failsWithDocumentCode("resource_documents.unconfirmed"))},
      });
}

}  // namespace
}  // namespace talvaris::resources
