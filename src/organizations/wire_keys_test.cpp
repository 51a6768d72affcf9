// Keys from the wire: each reader of module keys and capability keys takes a key only when the client's
// catalogue spells it so, and refuses the whole reply otherwise, naming the key and the reply.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/core/errors.h"
#include "src/organizations/organization_enabled_module_keys_source.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/platform/organization_module_resolution_snapshot.h"

namespace talvaris {
namespace {

using kit::Json;

// Runs tables of JSON values through the module-key and capability-key parsers and checks that
// each comes back as the expected key or is refused with kit::FormatError. A Reader wraps one
// value in a reply its parser takes and returns the key read back, so expectRows can drive all the
// parsers alike. Modules and capabilities have separate row tables because their rules differ: a
// padded capability key is accepted, a padded module key is not. The last test calls the parsers
// directly with several keys in one reply.
struct Reader {
  const char* name;
  const char* source;                                  // named in every refusal
  std::function<std::string(const Json& value)> read;  // throws kit::FormatError with the refusal
};

// Both readers face the same rows, so a key must be judged alike as a bare array element and as a
// module_key member.
const Reader kModuleReaders[] = {
    {"enabled module keys", "get_my_enabled_module_keys_for_organization",
     [](const Json& value) {
       return parseOrganizationModuleKeys("get_my_enabled_module_keys_for_organization", Json::array({value}))
           .items()
           .at(0);
     }},
    {"module states", "get_organization_environment_module_states",
     [](const Json& value) {
       const Json reply{{"organizationId", "o1"},
                        {"assignmentKind", "commercial"},
                        {"modules", Json::array({Json{{"module_key", value}}})}};
       return OrganizationModuleResolutionSnapshot::fromJson(reply).modules().at(0).moduleKey;
     }},
};

const Reader kCapabilityReaders[] = {
    {"member capabilities", "list_my_organization_capabilities_for_current_identity",
     [](const Json& value) {
       // The reply carries the same organization id that is passed to the parser, so the key is
       // the only thing that varies between rows.
       const Json reply{
           {"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", Json::array({value})}};
       const OrganizationMemberCapabilitiesReadResult result =
           parseOrganizationMemberCapabilitiesRead(reply, OrganizationId::require("o1"));
       // This parser reports a refusal in its result instead of throwing. Rethrowing it fits the
       // Reader contract and keeps the next line from dereferencing begin() of an empty set.
       if (result.outcome != OrganizationMemberCapabilitiesReadOutcome::ready)
         throw kit::FormatError(result.refusal);
       return *result.capabilityKeys.begin();
     }},
};

struct Row {
  const char* name;
  Json value;
  const char* expected;  // null: refused
  const char* named;     // refused: a text the refusal names besides the reply ("" for none)
};

void expectRows(const Reader& reader, std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    // All rows share the same assertions, so the trace is what tells which reader and row failed.
    SCOPED_TRACE(std::string(reader.name) + ", " + row.name);
    // Only kit::FormatError counts as a refusal; another exception type leaves the loop and fails
    // the test.
    try {
      const std::string key = reader.read(row.value);
      // Tested before the comparison, because comparing a std::string with a null const char* is
      // undefined.
      if (row.expected == nullptr) {
        ADD_FAILURE() << "accepted as " << key;
      } else {
        EXPECT_EQ(key, row.expected);
      }
    } catch (const kit::FormatError& error) {
      const std::string message = error.what();
      EXPECT_EQ(row.expected, nullptr) << "refused: " << message;
      EXPECT_NE(message.find(reader.source), std::string::npos) << message;
      // An empty `named` is found at position 0 of any message, so such rows check only the
      // reply's name.
      EXPECT_NE(message.find(row.named), std::string::npos) << message;
    }
  }
}

// Module keys are matched as they stand: "costs" is known, yet "Costs" and " costs" are refused.
TEST(KeysFromTheWire, ModuleKeysAreKnownOrRefuseTheReply) {
  for (const Reader& reader : kModuleReaders) {
    expectRows(reader, {
                           {"known", Json("costs"), "costs", ""},
                           {"known, with underscores", Json("machine_service_work_orders"),
                            "machine_service_work_orders", ""},
                           {"unknown", Json("boats"), nullptr, "\"boats\""},
                           {"a retired key", Json("work_orders"), nullptr, "work_orders"},
                           {"empty", Json(""), nullptr, ""},
                           {"malformed: capitals", Json("Costs"), nullptr, "Costs"},
                           {"malformed: padded", Json(" costs"), nullptr, " costs"},
                           {"wrong kind: a capability key", Json("costs.view"), nullptr, "costs.view"},
                           {"wrong kind: a number", Json(3), nullptr, ""},
                           {"wrong kind: null", Json(nullptr), nullptr, ""},
                       });
  }
}

// Trimming comes before the other checks, so "  " is refused as empty, not as unknown. For a value
// that is no text, the refusal names its kind instead.
TEST(KeysFromTheWire, CapabilityKeysAreKnownOrRefuseTheReply) {
  for (const Reader& reader : kCapabilityReaders) {
    expectRows(reader,
               {
                   {"known", Json("costs.view"), "costs.view", ""},
                   {"known, padded (the stored form is trimmed)", Json(" costs.view "), "costs.view", ""},
                   {"unknown", Json("pumps.x"), nullptr, "\"pumps.x\""},
                   {"unknown action of a known module", Json("costs.fly"), nullptr, "\"costs.fly\""},
                   {"empty", Json(""), nullptr, "empty"},
                   {"blank", Json("  "), nullptr, "empty"},
                   {"malformed: capitals", Json("Costs.view"), nullptr, "\"Costs.view\""},
                   {"malformed: no action", Json("costs."), nullptr, "\"costs.\""},
                   {"wrong kind: a module key", Json("costs"), nullptr, "\"costs\""},
                   {"wrong kind: a number", Json(3), nullptr, "int"},
                   {"wrong kind: null", Json(nullptr), nullptr, "Null"},
               });
  }
}

// One unknown key among known ones refuses the whole reply: nothing of it is granted.
TEST(KeysFromTheWire, OneUnknownKeyRefusesTheWholeReply) {
  // The unknown key sits between two known ones, so a parser that skipped it, or stopped at it and
  // kept what it had, would leave devices.view in the set and fail the check for an empty one.
  const Json reply{{"outcome", "ready"},
                   {"organization_id", "o1"},
                   {"capability_keys", Json::array({"devices.view", "pumps.x", "devices.manage"})}};
  const OrganizationMemberCapabilitiesReadResult read =
      parseOrganizationMemberCapabilitiesRead(reply, OrganizationId::require("o1"));
  EXPECT_EQ(read.outcome, OrganizationMemberCapabilitiesReadOutcome::failure);
  EXPECT_TRUE(read.capabilityKeys.empty());
  EXPECT_NE(read.refusal.find("\"pumps.x\""), std::string::npos) << read.refusal;
  // The module parser signals the same refusal by throwing, so there is no result to inspect.
  EXPECT_THROW((void)parseOrganizationModuleKeys("get_my_configured_module_keys_for_organization",
                                                 Json::array({"costs", "boats", "finance"})),
               kit::FormatError);
}

}  // namespace
}  // namespace talvaris
