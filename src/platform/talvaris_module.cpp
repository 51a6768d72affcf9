// The module definition value.
#include "src/platform/talvaris_module.h"

namespace talvaris {

// Moves the constructor arguments into the module's fields; the form without options delegates
// with default ones, giving no dependencies, no optional integrations and a preference flag of
// false.
TalvarisModuleDefinition::TalvarisModuleDefinition(std::string displayNameKey, ModuleKey key)
    : TalvarisModuleDefinition(std::move(displayNameKey), std::move(key), Options{}) {}

TalvarisModuleDefinition::TalvarisModuleDefinition(std::string displayNameKey, ModuleKey key, Options options)
    : key_(std::move(key)),
      displayNameKey_(std::move(displayNameKey)),
      preferenceWritable_(options.preferenceWritable),
      dependencies_(std::move(options.dependencies)),
      optionalIntegrationKeys_(std::move(options.optionalIntegrationKeys)) {}

}  // namespace talvaris
