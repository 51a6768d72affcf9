// Strict module-key lists over the backend; the first violation wins.
#include "src/organizations/organization_enabled_module_keys_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/json_type_name.h"
#include "src/core/read_failure.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris {

// Reads the items in order and stops at the first bad one, so no partial set is returned. An empty
// list gives an empty set.
OrderedTextSet parseOrganizationModuleKeys(const std::string& rpcName, const kit::Json& reply) {
  // Throws on every call, so the code after a check can rely on what was checked.
  auto fail = [&rpcName](const std::string& detail) {
    throw ReadFailure("moduleKeysReplyInvalid", rpcName + detail);
  };
  if (!reply.isArray()) fail(" must return a list, got: " + jsonTypeName(&reply));
  OrderedTextSet keys;
  for (std::size_t i = 0; i < reply.size(); ++i) {
    const kit::Json& item = reply[i];
    if (!item.isString()) {
      fail("[" + std::to_string(i) + "] must be a String, got: " + jsonTypeName(&item));
    }
    const std::string key = std::string(item.asString());
    const std::string_view trimmed = kit::text::trim(key);
    if (trimmed.empty()) fail(" must not contain a blank key");
    // Compares lengths to find outer whitespace: " parts" has 6 characters and 5 after trimming,
    // so it is refused and not silently repaired.
    if (trimmed.size() != key.size()) fail(" holds a key that is not normalized: " + key);
    if (!isLowerSnakeKey(key)) fail(" holds a key not matching ^[a-z0-9_]+$: " + key);
    // The catalog lookup comes before the insert, which returns false for a key already in the
    // set.
    if (!keys.insert(moduleKeyFromWire(key, rpcName).value())) fail(" holds a duplicate key: " + key);
  }
  return keys;
}

kit::Future<OrderedTextSet> SupabaseOrganizationEnabledModuleKeysSource::fetchForOrganization(
    OrganizationId organizationId) const {
  // The client and the name are copied into locals, so nothing after the await depends on this
  // object.
  auto client = client_;
  const std::string rpc = rpcName_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  const kit::Json reply = co_await client->rpc(rpc, params.build());
  co_return parseOrganizationModuleKeys(rpc, reply);
}

}  // namespace talvaris
