// Widgets that use providers: ProviderScope (a container for the subtree, with overrides), ConsumerWidget
// and ConsumerStatefulWidget with a WidgetRef (watch, read, listen tied to the element's lifetime).
//
//   class Greeting : public kit::ui::ConsumerWidget {
//     WidgetPtr build(BuildContext&, WidgetRef& ref) const override {
//       return make<Text>("Cześć " + ref.watch(userNameProvider));   // rebuilds when the name changes
//     }
//   };
// Watches and listens made during a build last until the next build; those of `listenManual` until the
// element leaves the tree. Leaving the tree drops them all, so auto-disposing providers go.
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider_container.h"
#include "kit/state/provider_watcher.h"
#include "kit/ui/element.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/state.h"

namespace kit::ui {

// Makes `container` (owned elsewhere, e.g. by the application) the providers' scope of the subtree.
class UncontrolledProviderScope final : public InheritedWidget {
 public:
  UncontrolledProviderScope(ProviderContainer& container, WidgetPtr child)
      : InheritedWidget(std::move(child)), container(&container) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const UncontrolledProviderScope&>(old).container != container;
  }
  ProviderContainer* const container;
};

// A scope with its own container: a child of the scope above (if any) with `overrides`.
class ProviderScope final : public StatefulWidget {
 public:
  explicit ProviderScope(WidgetPtr child, std::vector<Override> overrides = {})
      : child(std::move(child)), overrides(std::move(overrides)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const std::vector<Override> overrides;
};

// The container of the nearest scope; a StateError without one.
ProviderContainer& providerContainerOf(BuildContext& context);

// What a WidgetRef needs from its element.
class ConsumerHost {
 public:
  virtual ~ConsumerHost();
  ProviderContainer& container();
  ProviderWatcher& watcher();
  void keep(std::unique_ptr<ProviderSubscriptionBase> subscription, bool untilNextBuild);

 protected:
  explicit ConsumerHost(Element& element) : element_(element) {}
  // Drops the previous build's watches and listens.
  void prepareBuild();
  void release();

 private:
  Element& element_;
  ProviderContainer* container_ = nullptr;
  std::unique_ptr<ProviderWatcher> watcher_;
  std::vector<std::unique_ptr<ProviderSubscriptionBase>> buildSubscriptions_;
  std::vector<std::unique_ptr<ProviderSubscriptionBase>> manualSubscriptions_;
};

class WidgetRef {
 public:
  explicit WidgetRef(ConsumerHost& host) : host_(&host) {}
  // The current state, and a rebuild of this element when it changes.
  template <class L>
  decltype(auto) watch(const L& listenable) {
    return host_->watcher().watch(listenable);
  }
  template <class L>
  decltype(auto) read(const L& listenable) {
    return host_->container().read(listenable);
  }
  // Calls `callback` on changes until the next build (call it in build, as watch).
  template <class L, class F>
  void listen(const L& listenable, F&& callback, ListenOptions options = {}) {
    subscribe(listenable, std::forward<F>(callback), std::move(options), true);
  }
  // Calls `callback` on changes until the element leaves the tree (call it once, e.g. in initState).
  template <class L, class F>
  void listenManual(const L& listenable, F&& callback, ListenOptions options = {}) {
    subscribe(listenable, std::forward<F>(callback), std::move(options), false);
  }
  template <class P>
  void invalidate(const P& provider) {
    host_->container().invalidate(provider);
  }
  template <class P>
  decltype(auto) refresh(const P& provider) {
    return host_->container().refresh(provider);
  }
  template <class P>
  bool exists(const P& provider) {
    return host_->container().exists(provider);
  }
  ProviderContainer& container() { return host_->container(); }

 private:
  template <class L, class F>
  void subscribe(const L& listenable, F&& callback, ListenOptions options, bool untilNextBuild) {
    auto sub = host_->container().listen(listenable, std::forward<F>(callback), std::move(options));
    host_->keep(std::make_unique<decltype(sub)>(std::move(sub)), untilNextBuild);
  }
  ConsumerHost* host_;
};

class ConsumerWidget : public Widget {
 public:
  virtual WidgetPtr build(BuildContext& context, WidgetRef& ref) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

// A consumer in line: make<Consumer>([](BuildContext&, WidgetRef& ref) { ... }).
class Consumer final : public ConsumerWidget {
 public:
  using BuildFn = std::function<WidgetPtr(BuildContext&, WidgetRef&)>;
  explicit Consumer(BuildFn builder) : builder(std::move(builder)) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override { return builder(context, ref); }
  const BuildFn builder;
};

class ConsumerStatefulWidget : public StatefulWidget {
 public:
  std::unique_ptr<Element> createElement() const override;
};

template <class W>
class ConsumerState : public State<W> {
 public:
  // Valid from initState until dispose.
  WidgetRef& ref() { return refOf(this->context()); }

 private:
  static WidgetRef& refOf(BuildContext& context);
};

// The element of a ConsumerStatefulWidget; its WidgetRef is shared by the State.
class ConsumerStatefulElement final : public StatefulElement, public ConsumerHost {
 public:
  ConsumerStatefulElement() : ConsumerHost(static_cast<Element&>(*this)), ref_(*this) {}
  WidgetRef& ref() { return ref_; }

 protected:
  WidgetPtr build() override;
  void unmount() override;

 private:
  WidgetRef ref_;
};

template <class W>
WidgetRef& ConsumerState<W>::refOf(BuildContext& context) {
  return static_cast<ConsumerStatefulElement&>(static_cast<Element&>(context)).ref();
}

}  // namespace kit::ui
