// The numbering store over get_my_entity_numbering and set_my_entity_numbering.
#include "src/composition/adapters/supabase_entity_numbering_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"

namespace talvaris {
namespace {

// Reads and saves an organization's numbering policy through two RPCs. Both public methods only
// build parameters and hand them to callNumbering, which awaits the reply, turns a backend refusal
// into a NumberingFailure by its code, and checks the reply's scope before parsing it.
const char* numberingCodeFor(const std::string& code) {
  if (code == "42501") return "denied";
  if (code == "40001") return "conflict";
  if (code == "22023") return "invalid";
  return "error";
}

// The client is taken as a shared pointer by value, so the coroutine keeps it alive while
// suspended, even if the store is gone.
kit::Future<EntityNumberingPolicy> callNumbering(std::shared_ptr<kit::backend::Client> client,
                                                 std::string rpc, kit::Json params,
                                                 OrganizationId organizationId) {
  kit::Json reply;
  std::optional<std::string> refused;
  try {
    // rpc is not moved, unlike params, because the error message below still needs it.
    reply = co_await client->rpc(rpc, std::move(params));
  } catch (const kit::backend::BackendError& error) {
    refused = numberingCodeFor(error.code());
  }
  // Only a BackendError gets this far as a refusal; other exceptions have already left at the
  // await.
  if (refused) throw NumberingFailure(*refused);
  if (!reply.isObject()) throw kit::FormatError(rpc + " must return an object");
  const kit::Json& org = reply["organizationId"];
  const kit::Json& type = reply["entityType"];
  // The type tests come first, so a missing or non-string field counts as a mismatch.
  if (!org.isString() || org.asString() != organizationId.value() || !type.isString() ||
      type.asString() != "projects") {
    throw kit::FormatError("Numbering scope mismatch");
  }
  co_return EntityNumberingPolicy::fromJson(reply);
}

}  // namespace

kit::Future<EntityNumberingPolicy> SupabaseEntityNumberingStore::get(OrganizationId organizationId,
                                                                     std::string) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("entity_type_input", "projects");
  return callNumbering(client_, "get_my_entity_numbering", params.build(), organizationId);
}

kit::Future<EntityNumberingPolicy> SupabaseEntityNumberingStore::save(OrganizationId organizationId,
                                                                      std::string,
                                                                      EntityNumberingPolicy policy,
                                                                      std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("entity_type_input", "projects");
  // The revision the caller last saw; a refusal with 40001 reaches the caller as "conflict".
  params.set("expected_revision_input", policy.revision);
  params.set("automatic_input", policy.automatic);
  params.set("prefix_input", policy.prefix);
  params.set("padding_input", policy.padding);
  params.set("request_id_input", requestId);
  return callNumbering(client_, "set_my_entity_numbering", params.build(), organizationId);
}

}  // namespace talvaris
