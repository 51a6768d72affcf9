// The configuration command over its read and apply RPCs.
#include "src/organizations/configuration/organization_configuration_command_port.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/text/trim.h"
#include "src/core/read_failure.h"

namespace talvaris {

// Carries reads and changes of an organization's configuration to the backend as RPC calls and
// checks what comes back. A read reply is parsed by OrganizationConfigurationCommandRead::fromJson
// and then compared with the organization that was asked for. A change goes out with the
// configuration version and snapshot id its request expects, and a refusal with code 40001 comes
// back as a version conflict.
const char* mutationKindWire(OrganizationConfigurationMutationKind kind) {
  return kind == OrganizationConfigurationMutationKind::replaceConfiguredModules ? "replaceConfiguredModules"
                                                                                 : "setModulePreference";
}

kit::Future<OrganizationConfigurationCommandRead> SupabaseOrganizationConfigurationCommandPort::read(
    OrganizationId organizationId) {
  // The local copy shares ownership, so the client outlives the co_await even if the port is
  // destroyed while the call is under way.
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  const kit::Json reply = co_await client->rpc("get_organization_configuration_command_read", params.build());
  if (!reply.isObject()) {
    throw ReadFailure("configurationReplyInvalid",
                      "Organization configuration command read must return an object.");
  }
  OrganizationConfigurationCommandRead read = OrganizationConfigurationCommandRead::fromJson(reply);
  if (read.organizationId() != organizationId) {
    throw ReadFailure("configurationReplyInvalid", "Organization configuration command response mismatch.");
  }
  co_return read;
}

kit::Future<void> SupabaseOrganizationConfigurationCommandPort::apply(
    OrganizationConfigurationApplyRequest request) {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", request.organizationId.value());
  params.set("command_kind_input", mutationKindWire(request.kind));
  params.set("expected_configuration_version_input", request.expectedConfigurationVersion);
  // A request without a snapshot id sends an explicit null, so the parameter is present in the
  // body either way.
  params.set("expected_snapshot_id_input", request.expectedSnapshotId
                                               ? kit::Json(request.expectedSnapshotId->value())
                                               : kit::Json(nullptr));
  // A set that is present but empty goes out as an empty list, which differs from the null sent
  // when the request names no set.
  if (request.configuredModuleKeys) {
    kit::JsonArrayBuilder keys;
    for (const std::string& key : *request.configuredModuleKeys) keys.push(key);
    params.set("module_keys_input", keys.build());
  } else {
    params.set("module_keys_input", nullptr);
  }
  params.set("module_key_input", request.moduleKey ? kit::Json(*request.moduleKey) : kit::Json(nullptr));
  params.set("preference_enabled_input",
             request.preferenceEnabled ? kit::Json(*request.preferenceEnabled) : kit::Json(nullptr));
  // The flag takes the refusal out of the handler, so the conflict is thrown once the caught error
  // is gone.
  bool conflict = false;
  try {
    co_await client->rpc("apply_organization_configuration_command", params.build());
  } catch (const kit::backend::BackendError& error) {
    if (error.code() != "40001") throw;
    conflict = true;
  }
  if (conflict) throw OrganizationConfigurationVersionConflictException();
}

}  // namespace talvaris
