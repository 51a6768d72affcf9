// The module contract the registries work with (TalvarisModule) and its one implementation,
// TalvarisModuleDefinition: key, display-name key, kind, preference flag, dependencies, optional
// integrations.
//
//   auto devices = std::make_shared<const talvaris::TalvarisModuleDefinition>(
//       "moduleDevicesName", talvaris::ModuleKey("devices"),
//       talvaris::TalvarisModuleDefinition::Options{.dependencies = {talvaris::ModuleKey("customers")}});
#pragma once

#include <string>
#include <vector>

#include "src/platform/module_keys.h"

namespace talvaris {

enum class ModuleKind { standard };

// An insertion-ordered set of keys without duplicates; read-only once built.
template <class Key>
class OrderedKeySet {
 public:
  OrderedKeySet() = default;
  OrderedKeySet(std::initializer_list<Key> keys) : OrderedKeySet(std::vector<Key>(keys)) {}
  explicit OrderedKeySet(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
      if (!contains(key)) keys_.push_back(key);
    }
  }

  bool contains(const Key& key) const {
    for (const Key& k : keys_) {
      if (k == key) return true;
    }
    return false;
  }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  auto begin() const { return keys_.begin(); }
  auto end() const { return keys_.end(); }
  const std::vector<Key>& items() const { return keys_; }

  friend bool operator==(const OrderedKeySet&, const OrderedKeySet&) = default;

 private:
  std::vector<Key> keys_;
};

class TalvarisModule {
 public:
  virtual ~TalvarisModule() = default;
  virtual const ModuleKey& key() const = 0;
  virtual const std::string& displayNameKey() const = 0;
  virtual ModuleKind kind() const = 0;
  virtual bool preferenceWritable() const = 0;
  // Mandatory dependencies: the module works only where all of them are available.
  virtual const OrderedKeySet<ModuleKey>& dependencies() const = 0;
  // Modules this one integrates with when present; they may be missing from the registry.
  virtual const OrderedKeySet<ModuleKey>& optionalIntegrationKeys() const = 0;
};

// Performs no validation: self-references, overlaps and missing modules are the registry's to refuse.
class TalvarisModuleDefinition final : public TalvarisModule {
 public:
  struct Options {
    OrderedKeySet<ModuleKey> dependencies{};
    OrderedKeySet<ModuleKey> optionalIntegrationKeys{};
    bool preferenceWritable = false;
  };

  TalvarisModuleDefinition(std::string displayNameKey, ModuleKey key);
  TalvarisModuleDefinition(std::string displayNameKey, ModuleKey key, Options options);

  const ModuleKey& key() const override { return key_; }
  const std::string& displayNameKey() const override { return displayNameKey_; }
  ModuleKind kind() const override { return ModuleKind::standard; }
  bool preferenceWritable() const override { return preferenceWritable_; }
  const OrderedKeySet<ModuleKey>& dependencies() const override { return dependencies_; }
  const OrderedKeySet<ModuleKey>& optionalIntegrationKeys() const override {
    return optionalIntegrationKeys_;
  }

 private:
  ModuleKey key_;
  std::string displayNameKey_;
  bool preferenceWritable_;
  OrderedKeySet<ModuleKey> dependencies_;
  OrderedKeySet<ModuleKey> optionalIntegrationKeys_;
};

}  // namespace talvaris
