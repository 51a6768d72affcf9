// The one parse of a key that arrives from the wire (a module key, a capability key): the reply's value
// becomes a key only when the client's catalogue spells it exactly so. Anything else (absent, not text,
// empty, malformed, unknown) refuses the reply with a kit::FormatError naming the key and where it came
// from; there is no default and nothing is dropped.
//
//   const ModuleKey key = moduleKeyFromWire(item, "get_my_enabled_module_keys_for_organization");
//   // kit::FormatError: get_my_enabled_module_keys_for_organization: unknown module key "boats"
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris {

// What a key from the wire is and which reply it came from, for the refusal.
struct WireKeySource {
  std::string_view kind;  // "module key", "capability key"
  std::string_view from;  // the RPC or reply it arrived in
};

// The text of `value` when `isKnown` accepts it; else the refusal.
std::string knownWireKeyText(const kit::Json* value, WireKeySource source,
                             const std::function<bool(std::string_view)>& isKnown);
std::string knownWireKeyText(std::string_view text, WireKeySource source,
                             const std::function<bool(std::string_view)>& isKnown);

}  // namespace talvaris
