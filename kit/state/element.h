// The untyped machinery under the state container: provider definitions, elements (a provider's state in one
// container), their dependency edges and listeners. Typed kinds derive from these; the graph work (marking,
// recomputation in dependency order, auto-disposal) lives in element.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class Ref;
}  // namespace kit

namespace kit::detail {

class ContainerCore;
class ElementBase;
struct BuildScope;

// What a dependant depends on: the state, the future (`p.future()`) or the notifier object (`p.notifier()`).
enum class Channel : std::uint8_t { state = 0, future = 1, notifier = 2 };

// Why a provider is being built: the first time, after invalidate/refresh, or because a watched provider
// changed.
enum class BuildReason : std::uint8_t { first, refresh, reload };

// A provider's definition: the global descriptor's shared part. Its address is the provider's identity.
class ProviderDefBase {
 public:
  ProviderDefBase() = default;
  ProviderDefBase(const ProviderDefBase&) = default;
  virtual ~ProviderDefBase();
  virtual std::shared_ptr<ElementBase> createElement() const = 0;

  std::string name = "provider";
  bool autoDispose = false;
  const void* family = nullptr;            // the family this member belongs to, else null
  std::shared_ptr<const void> familyKey;   // the member's key (the family knows its type)
  std::shared_ptr<const void> familyHold;  // keeps the family alive while members exist
  // Declared dependencies: a child scope that overrides one of them (or a member of a listed family) gets its
  // own state of this provider instead of sharing its parent's.
  std::vector<std::shared_ptr<const ProviderDefBase>> dependencies;
  std::vector<std::shared_ptr<const void>> familyDependencies;  // family identities
};

// A list that tolerates removal while it is being walked: removed slots turn null and are compacted later.
template <class T>
class SlotList {
 public:
  void add(T* item) {
    item->slot = items_.size();
    items_.push_back(item);
    ++live_;
  }
  void remove(T* item) {
    if (item->slot >= items_.size() || items_[item->slot] != item) return;
    items_[item->slot] = nullptr;
    --live_;
    if (walking_ == 0 && items_.size() > 16 && live_ < items_.size() / 2) compact();
  }
  std::size_t live() const { return live_; }
  std::size_t capacity() const { return items_.size(); }
  T* at(std::size_t i) const { return items_[i]; }
  void beginWalk() { ++walking_; }
  void endWalk() {
    if (--walking_ == 0 && items_.size() > 16 && live_ < items_.size() / 2) compact();
  }
  std::vector<T*> take() {
    std::vector<T*> out;
    for (T* item : items_)
      if (item) out.push_back(item);
    items_.clear();
    live_ = 0;
    return out;
  }

 private:
  void compact() {
    std::size_t n = 0;
    for (T* item : items_) {
      if (!item) continue;
      item->slot = n;
      items_[n++] = item;
    }
    items_.resize(n);
  }
  std::vector<T*> items_;
  std::size_t live_ = 0;
  int walking_ = 0;
};

// A dependant's watch of one provider during one build.
class Edge {
 public:
  virtual ~Edge();
  // Whether the dependency changed since the build that made this edge (the dependency is up to date).
  virtual bool changed();

  ElementBase* owner = nullptr;  // the dependant
  ElementBase* dep = nullptr;    // null once the dependency was disposed
  Channel channel = Channel::state;
  std::uint64_t seen = 0;
  std::size_t slot = 0;
};

// An outside listener of one element (a container subscription, a Ref::listen, a widget).
class ListenerNode : public std::enable_shared_from_this<ListenerNode> {
 public:
  virtual ~ListenerNode();
  // `next` is null when the new state is an error.
  virtual void deliver(const void* previous, const void* next, const std::exception_ptr& error) = 0;

  ElementBase* element = nullptr;  // null once closed or the element was disposed
  std::size_t slot = 0;
};

// A keepAlive link's shared state.
struct KeepAliveState {
  ElementBase* element = nullptr;
};

// The resources of one build of one element; torn down before the next build and at disposal.
struct BuildScope {
  ElementBase* element = nullptr;  // null once torn down: every Ref of this build is stale
  std::shared_ptr<const ProviderDefBase> def;
  std::shared_ptr<const ProviderDefBase>
      impl;  // keeps the factory (and a family key it holds) for pending work
  std::vector<std::unique_ptr<Edge>> edges;
  std::vector<std::function<void()>> onDispose;
  std::vector<std::function<void()>> onCancel;
  std::vector<std::function<void()>> onResume;
  std::vector<std::shared_ptr<ListenerNode>> listens;
  std::vector<std::shared_ptr<KeepAliveState>> links;
  std::vector<std::shared_ptr<void>> holds;  // stream subscriptions and the like, released at teardown
};

class ElementBase : public std::enable_shared_from_this<ElementBase> {
 public:
  enum class Status : std::uint8_t { clean, check, dirty };

  ElementBase();
  virtual ~ElementBase();
  ElementBase(const ElementBase&) = delete;
  ElementBase& operator=(const ElementBase&) = delete;

  const std::string& name() const { return origin->name; }
  bool hasState() const { return value_ != nullptr || error_ != nullptr; }
  const void* value() const { return value_.get(); }
  const std::exception_ptr& error() const { return error_; }
  void rethrowIfError() const {
    if (error_) std::rethrow_exception(error_);
  }
  std::uint64_t version(Channel channel) const { return versions_[static_cast<int>(channel)]; }
  void bumpVersion(Channel channel);
  std::size_t observerCount() const { return dependents.live() + listeners.live() + keepAlives + awaiters; }
  // Whether a change is recomputed in the next microtask rather than on the next read: something listens, or
  // awaits the pending future.
  bool refreshesEagerly() const { return listeners.live() != 0 || external || awaiters != 0; }

  // Replaces the state, notifies listeners and marks dependants for recomputation.
  void applyState(std::shared_ptr<const void> value, std::exception_ptr error);
  // Brings the element up to date, recomputing what changed below it first.
  void ensureFresh();

  void addListener(const std::shared_ptr<ListenerNode>& node);
  void removeListener(ListenerNode* node);
  void addDependent(Edge* edge);
  void removeDependent(Edge* edge);
  void retain();   // one more observer
  void release();  // one fewer observer

  // Runs the kind's build; throws what the factory throws.
  virtual void performBuild(Ref& ref, BuildReason reason) = 0;
  // Drops kind-specific resources at disposal (notifier, completer).
  virtual void releaseKind() {}
  // For an outside watcher (`external`): something it watches changed.
  virtual void externalChanged() {}

  ContainerCore* container = nullptr;
  std::shared_ptr<const ProviderDefBase> origin;  // the definition looked up
  std::shared_ptr<const ProviderDefBase> impl;    // the one that builds (an override or the origin)
  std::shared_ptr<BuildScope> scope;
  Status status = Status::dirty;
  bool built = false;
  bool building = false;
  bool pulling = false;
  bool disposed = false;
  bool queued = false;
  bool disposeCandidate = false;
  bool cancelled = false;
  bool invalidateAfterBuild = false;
  bool refreshRequested = false;
  bool external = false;       // an outside watcher, not a provider
  std::uint64_t sequence = 0;  // creation order in its container
  SlotList<Edge> dependents;
  SlotList<ListenerNode> listeners;
  std::size_t keepAlives = 0;
  std::size_t awaiters = 0;  // holders of a pending `.future()`

 private:
  struct Transition {
    std::shared_ptr<const void> previous;
    std::shared_ptr<const void> next;
    std::exception_ptr error;
  };
  void notify(Transition transition);

  std::shared_ptr<const void> value_;
  std::exception_ptr error_;
  std::uint64_t versions_[3] = {0, 0, 0};
  bool notifying_ = false;
  std::vector<Transition> pending_;
};

// Marks graph work in progress on this thread; elements disposed meanwhile are freed when the outermost ends.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};
// Keeps a disposed element allocated until the current graph work has unwound.
void bury(std::shared_ptr<ElementBase> element);

// --- operations the typed templates call ---

// The element of `def` in `container` (or the scope that owns it), created when missing, not yet fresh.
ElementBase& elementFor(ContainerCore& container, const std::shared_ptr<const ProviderDefBase>& def);
// The element, checked against dependency cycles and brought up to date.
ElementBase& freshElement(ContainerCore& container, const std::shared_ptr<const ProviderDefBase>& def);
// The element if it exists in the container (or a parent scope), else null.
ElementBase* existingElement(ContainerCore& container, const ProviderDefBase& def);

// The live scope of a Ref; a StateError naming the provider when the build is over.
BuildScope& liveScope(const std::shared_ptr<BuildScope>& scope);
// Records that the build of `scope` watches `dep`; `edge` is null for a plain watch of `channel`.
void addEdge(BuildScope& scope, ElementBase& dep, Channel channel, std::unique_ptr<Edge> edge);

void invalidateElement(ElementBase& element);
void invalidateFamily(ContainerCore& container, const void* family);
// Reports an error nobody handles to the current loop (or standard error without one).
void reportUncaught(const std::exception_ptr& error);
// Teardown of a build scope, shared with notifier detachment.
void teardown(ElementBase& element);

}  // namespace kit::detail
