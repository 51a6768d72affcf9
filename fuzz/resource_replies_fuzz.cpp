// The resources store's replies from any input (reply statuses, then replies between NUL bytes): a page, a
// resource, a command's receipt, the places, a new place, a target's resources, the links, a reference
// search, the history and a document page and detail each settle with a value or a failure the store
// documents.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/resources/data/supabase_resource_store.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace resources = talvaris::resources;

constexpr const char* kResource = "d3e5f7a9-1b2c-4000-8000-000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 11);
  resources::SupabaseResourceStore store(backend.client());
  resources::SupabaseResourceDocumentStore documents(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::ResourceId resource = talvaris::ResourceId::require(kResource);
  using Failure = talvaris::WriteFailure;
  requireStoreOutcome<Failure>(
      backend, store.list(std::nullopt, false, resources::ResourceKind::equipment, organization, "kop"));
  requireStoreOutcome<Failure>(backend, store.get(organization, resource));
  requireStoreOutcome<Failure>(
      backend, store.command(kit::Json{{"name", "Koparka"}}, 2, "update", organization, "req-1", resource));
  requireStoreOutcome<Failure>(backend, store.places(organization));
  requireStoreOutcome<Failure>(backend, store.createPlace("Magazyn", organization, resource, "req-2"));
  requireStoreOutcome<Failure>(
      backend,
      store.forTarget(resources::ResourceLinkTarget(talvaris::ProjectId::require("p-1")), organization));
  requireStoreOutcome<Failure>(backend, store.links(organization, resource));
  requireStoreOutcome<Failure>(backend, store.searchReferences("projects", organization, "mod"));
  requireStoreOutcome<Failure>(backend, store.history(organization, resource));
  requireStoreOutcome<Failure, resources::ResourceDocumentFailure>(
      backend, documents.list(std::nullopt, true, organization, resource));
  requireStoreOutcome<Failure, resources::ResourceDocumentFailure>(
      backend, documents.get(std::nullopt, talvaris::resources::ResourceDocumentId::require("doc-1"),
                             organization, resource));
  return 0;
}
