// The module key catalogue: each constant spells its module, and a text from the wire maps to a key only
// when the catalogue knows it.
#include "src/platform/module_key_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/core/errors.h"

namespace talvaris {
namespace {

// Checks both directions of the catalogue: chosen texts are read or refused by
// moduleKeyFromWire(), and each listed key is unique and reads back as itself. A refusal must be a
// kit::FormatError whose message starts with the name of the reply.
TEST(ModuleKeyCatalog, ReadsKnownKeysAndRefusesEveryOtherText) {
  struct Row {
    const char* name;
    std::string text;
    const ModuleKey* expected;  // null: refused
  };
  const Row rows[] = {
      {"a module of its own", "costs", &module_keys::costs()},
      {"a key with underscores", "machine_service_work_orders", &module_keys::machineServiceWorkOrders()},
      {"a key no module owns", "boats", nullptr},
      {"a known key in capitals", "Costs", nullptr},
      {"a known key with a blank", "costs ", nullptr},
      {"a capability, not a module", "costs.view", nullptr},
      {"an empty text", "", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.expected) {
      EXPECT_EQ(moduleKeyFromWire(row.text, "a reply"), *row.expected);
    } else {
      // Only kit::FormatError is caught. "Costs" would also break the ModuleKey format, so a
      // KernelArgumentError escaping here would show that the key was built before the catalogue
      // check.
      try {
        (void)moduleKeyFromWire(row.text, "a reply");
        ADD_FAILURE() << "accepted '" << row.text << "'";
      } catch (const kit::FormatError& error) {
        const std::string message = error.what();
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(message.rfind("a reply: ", 0), 0u) << message;
        if (!row.text.empty()) EXPECT_NE(message.find("\"" + row.text + "\""), std::string::npos) << message;
      }
    }
  }
}

TEST(ModuleKeyCatalog, NoTwoConstantsShareATextAndEachReadsBack) {
  std::set<std::string> seen;
  for (const ModuleKey& key : knownModuleKeys()) {
    // insert() reports false in second when the text was already seen, so a key copied under two
    // names fails here.
    EXPECT_TRUE(seen.insert(key.value()).second) << key.value();
    EXPECT_EQ(moduleKeyFromWire(key.value(), "a reply"), key);
  }
}

}  // namespace
}  // namespace talvaris
