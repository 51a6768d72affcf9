// Slots: places one module hosts and other modules fill (the device page's sections, the customer card's
// records, the portal's sections, ...). The host defines the slot once; a contributing module's entry adds
// to it; the host reads every contribution of the product, in the root's module order.
//
//   extern const talvaris::ModuleSlot<DeviceDetailsSection> deviceDetailsSectionsSlot;   // the host's header
//   entry.slots.add(deviceDetailsSectionsSlot, service_history::serviceHistoryDeviceDetailsSection());     //
//   a contributor ref.watch(talvaris::moduleSlotContributionsProvider)->of(deviceDetailsSectionsSlot);  //
//   the host
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/state/provider.h"

namespace talvaris {

// One slot, known by its address: define it once, in the host's .cpp file.
template <class T>
class ModuleSlot {
 public:
  explicit ModuleSlot(std::string name) : name_(std::move(name)) {}
  ModuleSlot(const ModuleSlot&) = delete;
  ModuleSlot& operator=(const ModuleSlot&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class ModuleSlotContributions {
 public:
  template <class T>
  ModuleSlotContributions& add(const ModuleSlot<T>& slot, std::shared_ptr<const T> contribution) {
    items_.push_back(Item{&slot, std::move(contribution)});
    return *this;
  }

  // The contributions to `slot`, in the order they were added.
  template <class T>
  std::vector<std::shared_ptr<const T>> of(const ModuleSlot<T>& slot) const {
    std::vector<std::shared_ptr<const T>> found;
    for (const Item& item : items_) {
      if (item.slot == &slot) found.push_back(std::static_pointer_cast<const T>(item.contribution));
    }
    return found;
  }
  // The same, as values.
  template <class T>
  std::vector<T> valuesOf(const ModuleSlot<T>& slot) const {
    std::vector<T> found;
    for (const std::shared_ptr<const T>& contribution : of(slot)) found.push_back(*contribution);
    return found;
  }

  void append(const ModuleSlotContributions& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  }
  bool empty() const { return items_.empty(); }

 private:
  struct Item {
    const void* slot;
    std::shared_ptr<const void> contribution;
  };
  std::vector<Item> items_;
};

// Every module's contributions, bound by the composition root; none by default.
extern const kit::Provider<std::shared_ptr<const ModuleSlotContributions>> moduleSlotContributionsProvider;

}  // namespace talvaris
