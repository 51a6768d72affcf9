// The resources area answers the resource adapters through the real client: the demo resources of the
// three kinds (one a service-specialized demo device), places and rooms, readings with a correction,
// history, links to a demo project and worker, verified documents, commands replayed under their request
// id, and who may do what.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/resources/data/supabase_resource_store.h"

namespace talvaris::localbackend {

namespace {

using resources::ResourceKind;
using resources::ResourceRecord;

// Runs the resources area end to end in two ways. The first three tests go through the typed
// stores of one signed-in world and check what the demo data holds and how commands behave. The
// last two call RPCs and the document function by name, so they see raw codes such as 42501 or
// http 403 instead of the stores' outcome names. The parameter builders between them give requests
// that are accepted as they stand, so a case expecting a refusal changes one thing: the caller, a
// grant, a revision or a field. Request ids come from small numbers, and a number is reused within
// one world only to mean the same command.
constexpr const char* kExcavator = "e5f7a9b1-3c5d-4000-8000-000000000001";
constexpr const char* kVan = "e5f7a9b1-3c5d-4000-8000-000000000003";
constexpr const char* kHall = "e5f7a9b1-3c5d-4000-8000-000000000005";
constexpr const char* kDemoDevice = "a3b5c7d9-e1f3-4000-8000-000000000001";
// The typed ids are made from the same constants as the texts: the stores take a ResourceId, while
// raw parameters, headers and comparisons with a record's id take the text.
const ResourceId kExcavatorId = ResourceId::require(kExcavator);
const ResourceId kHallId = ResourceId::require(kHall);
const ResourceId kVanId = ResourceId::require(kVan);
const ResourceId kDemoDeviceId = ResourceId::require(kDemoDevice);

// A signed-in world with the resources area and the areas its demo rows lean on. Projects and
// workforce are loaded because the excavator is linked to a project and the van to a worker.
struct ResourcesAreaWorld : SignedInAreaWorld {
  ResourcesAreaWorld()
      : SignedInAreaWorld({"accounts", "devices", "parties", "organization_settings", "invitations",
                           "projects", "workforce", "resources"}) {}
  // Turns a failed call into the short name a test compares with. A refused write gives its
  // outcome key, such as "conflict" or "blocked", a document failure gives its own code, and
  // anything else its message.
  std::string failureName(std::exception_ptr error) const override {
    try {
      // Rethrowing is how the concrete type behind an exception_ptr is reached, so the handlers
      // below can tell the failures apart.
      std::rethrow_exception(error);
    } catch (const WriteFailure& e) {
      return std::string(writeOutcomeKey(e.kind()));
    } catch (const resources::ResourceDocumentFailure& e) {
      return e.code();
    } catch (...) {
      return whatOf(std::current_exception());
    }
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  // Both stores are built on the base's client. The base is constructed before these members and
  // destroyed after them, so the client outlives the stores.
  resources::SupabaseResourceStore store{client};
  resources::SupabaseResourceDocumentStore documents{client};
};

// The number fills the last twelve digits, so 1 gives 2a4c6e8a-1b3d-4c5e-8f7a-000000000001. That
// is 36 characters and the terminator, which fits the buffer of 40. The number must not be
// negative, as a minus sign would break the id.
std::string resourceRequestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "2a4c6e8a-1b3d-4c5e-8f7a-%012d", n);
  return text;
}

TEST(ResourcesArea, TheDemoWorldHoldsEveryKindAServiceDeviceAndAnArchivedVehicle) {
  ResourcesAreaWorld world;
  // The two lists differ only in the flag that lets archived resources in, so the one extra item
  // below is the archived one.
  const auto active = world.await(world.store.list(std::nullopt, false, std::nullopt, world.org, ""));
  const auto all = world.await(world.store.list(std::nullopt, true, std::nullopt, world.org, ""));
  EXPECT_EQ(all.items.size(), active.items.size() + 1);
  std::set<ResourceKind> kinds;
  int service = 0;
  // Counts over the list with archived items: the set folds repeated kinds into one, while the
  // service flag is counted per resource. The owner must be able to manage each of them, the
  // archived one too.
  for (const ResourceRecord& r : all.items) {
    kinds.insert(r.kind);
    service += r.serviceSpecialization ? 1 : 0;
    EXPECT_TRUE(r.canManage);
  }
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_EQ(service, 1);
  const ResourceRecord device = world.await(world.store.get(world.org, kDemoDeviceId));
  EXPECT_TRUE(device.serviceSpecialization);
  EXPECT_TRUE(device.legacyOrigin);
  // Archived resources are left out again, so the kind filter finds the one vehicle in use, the
  // van.
  const auto vehicles =
      world.await(world.store.list(std::nullopt, false, ResourceKind::vehicle, world.org, ""));
  ASSERT_EQ(vehicles.items.size(), 1u);
  EXPECT_EQ(vehicles.items[0].attribute("registration"), "WX 4821K");
  // The search text is lower case and only part of "WX 4821K", so the match has to ignore case and
  // look at the registration attribute, not just at whole values.
  const auto byRegistration =
      world.await(world.store.list(std::nullopt, false, std::nullopt, world.org, "wx 48"));
  ASSERT_EQ(byRegistration.items.size(), 1u);
  EXPECT_EQ(byRegistration.items[0].id, kVan);
  const ResourceRecord hall = world.await(world.store.get(world.org, kHallId));
  // An ASSERT stops the test here, which keeps the next line from reading an empty optional. The
  // same pattern guards the indexing and dereferencing in the tests below.
  ASSERT_TRUE(hall.addressComponents.has_value());
  EXPECT_EQ(hall.addressComponents->component("city"), "Pruszków");
}

TEST(ResourcesArea, ReadingsLinksPlacesAndDocumentsOfTheDemoWorld) {
  ResourcesAreaWorld world;
  const kit::Json history = world.await(world.store.history(world.org, kVanId));
  ASSERT_EQ(history["readings"].size(), 3u);
  // A correction is a reading of its own that names the one it replaces in supersedes_id. It
  // therefore counts among the three, and the replaced reading stays in the history.
  int corrections = 0;
  for (const kit::Json& reading : history["readings"].elements())
    corrections += reading["supersedes_id"].isNull() ? 0 : 1;
  EXPECT_EQ(corrections, 1);
  const auto links = world.await(world.store.links(world.org, kVanId));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].namespaceName, "workers");
  ASSERT_TRUE(links[0].reference.has_value());
  // The lookup is checked in both directions: the excavator's link gives a project, and asking for
  // the resources of that same target must give the excavator back.
  const auto excavatorLinks = world.await(world.store.links(world.org, kExcavatorId));
  ASSERT_EQ(excavatorLinks.size(), 1u);
  ASSERT_TRUE(excavatorLinks[0].reference.has_value());
  const auto onProject = world.await(world.store.forTarget(excavatorLinks[0].reference->target, world.org));
  ASSERT_EQ(onProject.size(), 1u);
  EXPECT_EQ(onProject[0].id, kExcavator);
  const auto places = world.await(world.store.places(world.org));
  EXPECT_EQ(places.size(), 2u);
  const auto page = world.await(world.documents.list(std::nullopt, false, world.org, kVanId));
  ASSERT_EQ(page.items.size(), 2u);
  // The page also carries a storage budget beside its items, so a change to the list reply has to
  // keep both.
  ASSERT_TRUE(page.budget.has_value());
  EXPECT_EQ(page.budget->status, "available");
  ASSERT_TRUE(page.items[0].currentVersion.has_value());
  // A download is asked for by version, not by document, so the current version is taken from the
  // list first and must be present.
  const auto download =
      world.await(world.documents.download(world.org, kVanId, *page.items[0].currentVersion));
  EXPECT_EQ(download.safeFileName, "dowod-rejestracyjny-2026.pdf");
  // The list names one current version for each document; reading the document itself gives its
  // whole set, here two versions.
  const auto detail =
      world.await(world.documents.get(std::nullopt, page.items[0].documentId, world.org, kVanId));
  EXPECT_EQ(detail.versions.size(), 2u);
  // With archived documents let in there are three: the two listed above and one archived.
  const auto withArchived = world.await(world.documents.list(std::nullopt, true, world.org, kVanId));
  EXPECT_EQ(withArchived.items.size(), 3u);
}

TEST(ResourcesArea, CommandsFollowRevisionsAndReplayUnderTheirRequestId) {
  ResourcesAreaWorld world;
  // The revision is read once and used for each command on the van below. It is right for the
  // first write, harmless in the repeat and out of date in the third call.
  const ResourceRecord van = world.await(world.store.get(world.org, kVanId));
  const kit::Json reading{{"value", "52000"}, {"recordedOn", "2026-12-01"}, {"unit", "km"}};
  const auto first = world.await(
      world.store.command(reading, van.revision, "reading", world.org, resourceRequestIdOf(1), kVanId));
  EXPECT_EQ(first.resourceId, kVan);
  // The same request again is the same write: no second reading, no new revision.
  (void)world.await(
      world.store.command(reading, van.revision, "reading", world.org, resourceRequestIdOf(1), kVanId));
  // Four readings are the three seeded ones and the new one; a repeat that wrote again would make
  // five.
  EXPECT_EQ(world.await(world.store.history(world.org, kVanId))["readings"].size(), 4u);
  // The revision moves by one and not by two, which shows that the repeat left the resource itself
  // alone as well.
  EXPECT_EQ(world.await(world.store.get(world.org, kVanId)).revision, van.revision + 1);
  // The old revision is a conflict now.
  EXPECT_EQ(world.failure(world.store.command(reading, van.revision, "reading", world.org,
                                              resourceRequestIdOf(2), kVanId)),
            "conflict");
  // The demo device still has an unfinished service operation.
  const ResourceRecord device = world.await(world.store.get(world.org, kDemoDeviceId));
  // The device's revision was read just before and is current, so the refusal comes from the
  // unfinished operation and cannot be mistaken for a conflict.
  EXPECT_EQ(world.failure(world.store.command(kit::Json::object(), device.revision, "archive", world.org,
                                              resourceRequestIdOf(3), kDemoDeviceId)),
            "blocked");
  // A vin of 16 characters names its field.
  const kit::Json changes{{"name", "Van"},           {"kind", "vehicle"},
                          {"tenure", "owned"},       {"status", "active"},
                          {"placeId", nullptr},      {"attributes", kit::Json{{"vin", "WF0XXXTTGXKY1234"}}},
                          {"manufacturer", nullptr}, {"model", nullptr},
                          {"serialNumber", nullptr}, {"inventoryNumber", nullptr},
                          {"notes", nullptr},        {"serviceSpecialization", false}};
  // A create has neither a revision nor a resource id, as nothing exists yet. The result is kept
  // here instead of passed to `failure`, because failureName gives only the outcome of a refused
  // write and this check needs the field's name.
  auto refused =
      world.store.command(changes, std::nullopt, "create", world.org, resourceRequestIdOf(4), std::nullopt);
  // The call is finished by the loop, so the loop has to run before the result can be asked for
  // its error.
  world.loop.runUntilIdle();
  ASSERT_TRUE(refused.hasError());
  // WF0XXXTTGXKY1234 has 16 characters where a VIN has 17, so the key must be the attribute's own
  // name and not just "invalid".
  EXPECT_EQ(writeFailureKeyOf(refused.error(), WriteOutcome::invalid), "vin");
}

// The same two parameters serve reading one resource, its history and its links. Without an
// argument they name the van.
kit::Json resourceReadParams(const char* resource = kVan) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId}, {"resource_id_input", resource}};
}
kit::Json resourceListParams() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"kind_input", nullptr},
                   {"query_input", ""},
                   {"archived_input", false},
                   {"after_id_input", nullptr}};
}
// The resource may be a null pointer, which is sent as JSON null instead of being read as text.
// The default revision 1 is the one the untouched demo resources used here stand at, so a case
// that wants a conflict passes another, such as 7 for the excavator.
kit::Json resourceCommandParams(const char* operation, kit::Json changes, int request,
                                const char* resource = kVan, kit::Json revision = 1) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"request_id_input", resourceRequestIdOf(request)},
                   {"operation_input", operation},
                   {"resource_id_input", resource ? kit::Json(resource) : kit::Json(nullptr)},
                   {"expected_revision_input", std::move(revision)},
                   {"changes_input", std::move(changes)}};
}
// A resource that is accepted for creation. With `service` set it also carries a manufacturer,
// model and serial number. Its attributes are those of equipment, which one case replaces with a
// vehicle's `vin` to be refused.
kit::Json newDemoResource(bool service = false) {
  return kit::Json{{"name", "Wiertarka"},
                   {"kind", "equipment"},
                   {"tenure", "owned"},
                   {"status", "active"},
                   {"placeId", nullptr},
                   {"attributes", kit::Json{{"equipmentType", nullptr}}},
                   {"manufacturer", service ? kit::Json("Hilti") : kit::Json(nullptr)},
                   {"model", service ? kit::Json("TE 30") : kit::Json(nullptr)},
                   {"serialNumber", service ? kit::Json("123") : kit::Json(nullptr)},
                   {"inventoryNumber", nullptr},
                   {"notes", nullptr},
                   {"serviceSpecialization", service}};
}
// Request 50 is the default here, and the last case of the file depends on it: the row it plants
// carries the same number.
kit::Json resourceCreateParams(bool service = false, int request = 50) {
  return resourceCommandParams("create", newDemoResource(service), request, nullptr, nullptr);
}
// Archives the excavator, which stands at revision 1. Callers with different grants send exactly
// this command, so only the grants can explain different answers.
kit::Json resourceArchiveParams() {
  return resourceCommandParams("archive", kit::Json::object(), 51, kExcavator, 1);
}
// The excavator is measured in hours, so the unit is "h", while the van's reading above uses "km".
kit::Json resourceReadingParams() {
  return resourceCommandParams(
      "reading", kit::Json{{"value", "1"}, {"recordedOn", "2026-12-01"}, {"unit", "h"}}, 52, kExcavator, 1);
}

// Leaves the demo member with exactly the given keys among the rights these tests look at; an
// empty list means none of them. devices.manage is dropped as well because service resources
// depend on it.
void grantTheMemberResources(kit::backend::testing::FakeBackend& backend,
                             const std::vector<std::string>& keys) {
  // Dropping has to come before adding, as the other order would take away the new resource keys
  // too.
  dropTheMemberGrants(backend, "resources.");
  dropTheMemberGrants(backend, "devices.manage");
  addMemberGrants(backend, keys, 900);
}

// The body of an upload is the file's bytes alone, so everything that describes it travels in
// headers: the organization, the resource, the expected revision and the file's kind and name.
kit::http::Headers resourceUploadHeaders(const char* resource = kVan) {
  kit::http::Headers headers;
  headers.add("Content-Type", "application/octet-stream");
  headers.add("x-document-operation", "upload");
  headers.add("x-organization-id", demo::kOrganizationId);
  headers.add("x-resource-id", resource);
  headers.add("x-expected-revision", "0");
  headers.add("x-request-id", resourceRequestIdOf(60));
  headers.add("x-document-kind", "protocol");
  headers.add("x-file-name", "protokol.pdf");
  return headers;
}

// Builds a case that calls the document function instead of an RPC, which is why its refusals are
// expected as HTTP statuses and its parameters are null. The default bytes open with the PDF
// signature, in agreement with the file name in the headers.
CallCase resourceUploadCase(const char* name, const char* who, const char* expected,
                            std::string bytes = "%PDF-1.7 x", const char* resource = kVan) {
  CallCase c{.name = name,
             .who = who,
             .rpc = "resource-documents",
             .params = nullptr,
             .expected = expected,
             .function = true};
  c.headers = resourceUploadHeaders(resource);
  c.bytes = std::move(bytes);
  return c;
}

// A document's command is written under a new revision: its title and kind as sent, and the revision it
// was made against refused after.
TEST(ResourcesArea, ADocumentsMetadataIsWrittenUnderANewRevision) {
  ResourcesAreaWorld world;
  const kit::Json* document = nullptr;
  // `document` will point into these rows, so they are kept in a local that lives until the end of
  // the test.
  const kit::Json rows = world.backend->rows("organization_resource_documents");
  for (const kit::Json& row : rows.elements()) {
    // Takes the first document of the van that is not archived. The archive date and the revision
    // sit inside the nested `document` value, not in columns of the row.
    if (row["resource_id"] == kit::Json(kVan) && row["document"]["archivedAt"].isNull()) {
      document = &row;
      break;
    }
  }
  ASSERT_NE(document, nullptr);
  const std::string id(document->find("id")->asString());
  const std::int64_t revision = (*document)["document"]["revision"].asInt();
  // Both calls send the same title and kind and differ only in the revision and request number
  // they are given.
  auto metadata = [&](std::int64_t expected, int request) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"command_input", "metadata"},
                     {"resource_id_input", kVan},
                     {"document_id_input", id},
                     {"request_id_input", resourceRequestIdOf(request)},
                     {"expected_revision_input", expected},
                     {"payload_input", kit::Json{{"title", "Polisa OC 2027"}, {"kind", "agreement"}}}};
  };
  EXPECT_EQ(
      answerOf(world.loop, world.client->rpc("apply_my_resource_document_command", metadata(revision, 70))),
      "none");
  // The row is read straight from the backend's table, so the check covers what was stored and not
  // what the call replied.
  const kit::Json stored = storedRow(*world.backend, "organization_resource_documents", id);
  expectColumns(stored, {{"resource_id", kVan}});
  expectColumns(stored["document"],
                {{"revision", revision + 1}, {"title", "Polisa OC 2027"}, {"kind", "agreement"}});
  // The revision is the old one and the request number is new, so the command cannot pass as a
  // repeat of request 70 and has to fail on its revision.
  EXPECT_EQ(
      answerOf(world.loop, world.client->rpc("apply_my_resource_document_command", metadata(revision, 71))),
      "40001");
}

TEST(ResourcesArea, OnlyStaffWithTheRightReachTheResources) {
  // Each case gives a label, the caller, the RPC, its parameters and the expected code. A caller
  // who is not signed in gets PGRST301, one without the right 42501, bad input 22023 and an old
  // revision 40001; "none" means the call succeeded.
  expectCalls({
      {"the list: anonymous", "anonymous", "list_my_resources", resourceListParams(), "PGRST301"},
      {"the list: a stranger", "stranger", "list_my_resources", resourceListParams(), "42501"},
      {"the list: the portal customer", "portal", "list_my_resources", resourceListParams(), "42501"},
      {"the list: the owner", "owner", "list_my_resources", resourceListParams(), "none"},
      {"one resource: the portal customer", "portal", "get_my_resource", resourceReadParams(), "42501"},
      {"one resource of another organization", "owner", "get_my_resource",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId}, {"resource_id_input", kVan}},
       "42501"},
      {"history: the portal customer", "portal", "get_my_resource_history", resourceReadParams(), "42501"},
      {"links: the owner", "owner", "get_my_resource_links", resourceReadParams(), "none"},
      {"places: the portal customer", "portal", "list_my_resource_places",
       kit::Json{{"organization_id_input", demo::kOrganizationId}}, "42501"},
      {"a search of one character", "owner", "search_my_resource_references",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"namespace_input", "projects"},
                 {"query_input", " a "}},
       "22023"},
      {"creating: the portal customer", "portal", "apply_my_resource_command", resourceCreateParams(),
       "42501"},
      {"creating: the owner", "owner", "apply_my_resource_command", resourceCreateParams(), "none"},
      {"creating a service resource: the owner", "owner", "apply_my_resource_command",
       resourceCreateParams(true), "none"},
      {"creating: a vehicle attribute on equipment", "owner", "apply_my_resource_command",
       resourceCommandParams(
           "create",
           kit::JsonObjectBuilder(newDemoResource()).set("attributes", kit::Json{{"vin", nullptr}}).build(),
           53, nullptr, nullptr),
       "22023"},
      {"archiving: an old revision", "owner", "apply_my_resource_command",
       resourceCommandParams("archive", kit::Json::object(), 54, kExcavator, 7), "40001"},
      {"linking: a project of another organization", "owner", "apply_my_resource_command",
       resourceCommandParams(
           "link", kit::Json{{"namespace", "projects"}, {"targetId", "b2d4f6a8-0c1e-4000-8000-000000000099"}},
           55, kExcavator, 1),
       "22023"},
      {"a room in equipment", "owner", "create_my_resource_place",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"name_input", "Pokój"},
                 {"request_id_input", resourceRequestIdOf(56)},
                 {"property_id_input", kExcavator},
                 {"parent_id_input", nullptr}},
       "22023"},
      {"documents: the portal customer", "portal", "list_my_resource_documents",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"resource_id_input", kVan},
                 {"after_id_input", nullptr},
                 {"include_archived_input", false}},
       "42501"},
  });
  // The content decides as well as the caller: bytes without a known signature are refused
  // although the file is named .pdf. The image has a correct PNG signature of 8 bytes followed by
  // 2097152 more, which is 8 bytes over 2 MiB, so its size is what fails.
  expectCalls({
      resourceUploadCase("uploading: the owner", "owner", "none"),
      resourceUploadCase("uploading: the portal customer", "portal", "http 403"),
      resourceUploadCase("uploading: not a document", "owner", "http 400", "MZ not a pdf"),
      resourceUploadCase("uploading: an image over 2 MiB", "owner", "http 400",
                         std::string("\x89PNG\r\n\x1a\n", 8) + std::string(2097152, 'x')),
  });
  // A member reads with resources.view, edits with resources.manage, archives with resources.archive;
  // a service resource also needs devices.manage.
  expectCalls(
      {
          {"the list: without resources.view", "member", "list_my_resources", resourceListParams(), "42501"},
          {"creating: without resources.manage", "member", "apply_my_resource_command",
           resourceCreateParams(), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantTheMemberResources(backend, {}); });
  // The right to view opens the list and nothing that writes: a reading, an archive command and an
  // upload are each refused.
  expectCalls(
      {
          {"the list: with resources.view", "member", "list_my_resources", resourceListParams(), "none"},
          {"a reading: with resources.view only", "member", "apply_my_resource_command",
           resourceReadingParams(), "42501"},
          {"archiving: with resources.view only", "member", "apply_my_resource_command",
           resourceArchiveParams(), "42501"},
          resourceUploadCase("uploading: with resources.view only", "member", "http 403"),
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantTheMemberResources(backend, {"resources.view"});
      });
  // Managing covers creating and readings but does not include archiving, and it is not enough for
  // a service resource.
  expectCalls(
      {
          {"creating: with resources.manage", "member", "apply_my_resource_command", resourceCreateParams(),
           "none"},
          {"a reading: with resources.manage", "member", "apply_my_resource_command", resourceReadingParams(),
           "none"},
          {"archiving: with resources.manage only", "member", "apply_my_resource_command",
           resourceArchiveParams(), "42501"},
          {"a service resource: without devices.manage", "member", "apply_my_resource_command",
           resourceCreateParams(true), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantTheMemberResources(backend, {"resources.view", "resources.manage"});
      });
  // The reverse of the block above: archiving works without the right to manage, but does not
  // stand in for it. The service resource is refused even with devices.manage, because
  // resources.manage is missing and both are needed.
  expectCalls(
      {
          {"archiving: with resources.archive", "member", "apply_my_resource_command",
           resourceArchiveParams(), "none"},
          {"a reading: with resources.archive only", "member", "apply_my_resource_command",
           resourceReadingParams(), "42501"},
          {"a service resource: with devices.manage", "member", "apply_my_resource_command",
           resourceCreateParams(true, 57), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantTheMemberResources(backend, {"resources.view", "resources.archive", "devices.manage"});
      });
  // A request id of another organization is not this one's.
  expectCalls({{"a request id of another organization", "owner", "apply_my_resource_command",
                resourceCreateParams(), "22023"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // Plants a command of the second organization under request 50, the id the create
                // sends. The same create by the owner succeeds above, so the stored id alone
                // causes the 22023 here.
                appendRow(backend, "organization_resource_commands",
                          kit::Json{{"id", resourceRequestIdOf(50)},
                                    {"organization_id", demo::kSecondOrganizationId},
                                    {"operation", "create"},
                                    {"reply", nullptr}});
              });
}

}  // namespace

}  // namespace talvaris::localbackend
