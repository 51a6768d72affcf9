// The product's composition root over a fake backend, for tests of what the root binds; `modulesWithout`
// gives the product's module keys, less one, as plain modules (no dependencies between them).
//
//   testing::ProductRoot product;
//   buildTalvarisDeviceDetailsSectionRegistry(product.modulesWithout("maintenance"));  // throws
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::testing {

struct ProductRoot {
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
  std::shared_ptr<const TalvarisCompositionRoot> root =
      TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});

  ModuleRegistry modulesWithout(const std::string& removed) const {
    std::vector<std::shared_ptr<const TalvarisModule>> modules;
    for (const auto& module : root->platform()->moduleRegistry()->modules())
      if (module->key().value() != removed)
        modules.push_back(std::make_shared<const TalvarisModuleDefinition>("moduleName", module->key()));
    return ModuleRegistry(std::move(modules));
  }
};

}  // namespace talvaris::testing
