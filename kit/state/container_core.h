// The state of one provider container: its elements, overrides, parent scope and the queues of the
// microtask that recomputes listened providers and disposes unobserved ones. Private to kit/state.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/state/element.h"
#include "kit/state/ref.h"

namespace kit::detail {

class ContainerCore : public std::enable_shared_from_this<ContainerCore> {
 public:
  ContainerCore(ContainerCore* parent, std::vector<Override> overrides);
  ~ContainerCore();

  // The override of `def` in this scope (a provider override wins over a family override), else null.
  std::shared_ptr<const ProviderDefBase> overrideOf(const ProviderDefBase& def);
  // Whether a declared dependency of `def` (directly or through its own declarations) is overridden here.
  bool scopes(const ProviderDefBase& def, int depth = 0) const;
  ElementBase& create(const std::shared_ptr<const ProviderDefBase>& def,
                      std::shared_ptr<const ProviderDefBase> impl);

  void enqueue(ElementBase& element);    // recompute in the next microtask (it has listeners)
  void candidate(ElementBase& element);  // dispose in the next microtask when still unobserved
  void dispose(ElementBase& element);
  void disposeAll();
  void requireLive() const;

  ContainerCore* parent;
  std::vector<ContainerCore*> children;
  bool disposed = false;
  std::unordered_map<const ProviderDefBase*, std::shared_ptr<ElementBase>> elements;
  std::unordered_map<const void*, std::unordered_set<ElementBase*>> families;
  std::unordered_set<ElementBase*> watchers;  // outside watchers of this container's providers

  // Recomputes queued providers, then disposes the candidates noted before this call.
  void maintain();

 private:
  void schedule();

  std::unordered_map<const ProviderDefBase*, Override> overrides_;
  std::unordered_map<const void*, Override> familyOverrides_;
  std::unordered_set<const void*> overriddenFamilies_;  // whole families and families of overridden members
  std::deque<std::shared_ptr<ElementBase>> queue_;
  std::vector<std::shared_ptr<ElementBase>> candidates_;
  std::weak_ptr<int> scheduled_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace kit::detail
