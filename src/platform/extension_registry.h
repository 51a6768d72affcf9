// ExtensionRegistry: the extensions by key, in registration order and in initialization order (each
// after its dependencies, ties by the key's text).
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "src/platform/talvaris_extension.h"

namespace talvaris {

class ExtensionRegistry {
 public:
  explicit ExtensionRegistry(std::vector<std::shared_ptr<const TalvarisExtension>> extensions);

  const std::vector<std::shared_ptr<const TalvarisExtension>>& extensions() const { return extensions_; }
  const std::vector<std::shared_ptr<const TalvarisExtension>>& initializationOrder() const { return order_; }
  std::shared_ptr<const TalvarisExtension> find(const ExtensionKey& key) const;

 private:
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions_;
  std::map<ExtensionKey, std::shared_ptr<const TalvarisExtension>> byKey_;
  std::vector<std::shared_ptr<const TalvarisExtension>> order_;
};

}  // namespace talvaris
