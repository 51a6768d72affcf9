// Provider scopes and consumer elements.
#include "kit/ui/consumer.h"

#include "kit/core/errors.h"

namespace kit::ui {

namespace {

// Ties provider watches and listens to elements. A scope creates its container on its first build
// and publishes it through an UncontrolledProviderScope; ConsumerHost looks up the nearest one on
// first use and keeps the pointer. A consumer's build starts with prepareBuild, which drops what
// the last build subscribed, and then runs the user's build, whose WidgetRef subscribes anew.
// Unmounting ends with release, which drops the manual listens too.
class ProviderScopeState final : public State<ProviderScope> {
  std::unique_ptr<ProviderContainer> container_;
  WidgetPtr build(BuildContext& context) override {
    if (!container_) {
      auto* above = context.getInheritedWidgetOfExactType<UncontrolledProviderScope>();
      container_ = above ? std::make_unique<ProviderContainer>(*above->container, widget().overrides)
                         : std::make_unique<ProviderContainer>(widget().overrides);
    }
    return make<UncontrolledProviderScope>(*container_, widget().child);
  }
};

class ConsumerElement final : public ComponentElement, public ConsumerHost {
 public:
  ConsumerElement() : ConsumerHost(static_cast<Element&>(*this)) {}

 protected:
  WidgetPtr build() override {
    prepareBuild();
    WidgetRef ref(*this);
    return static_cast<const ConsumerWidget&>(widget()).build(*this, ref);
  }
  // The new widget may build something else from the same providers, so update rebuilds even when
  // no watched state has changed.
  void update(WidgetPtr w) override {
    Element::update(std::move(w));
    forceRebuild();
  }
  void unmount() override {
    ComponentElement::unmount();
    release();
  }
};

}  // namespace

std::unique_ptr<StateBase> ProviderScope::createState() const {
  return std::make_unique<ProviderScopeState>();
}

ProviderContainer& providerContainerOf(BuildContext& context) {
  auto* scope = context.getInheritedWidgetOfExactType<UncontrolledProviderScope>();
  if (!scope) throw StateError("No ProviderScope above " + context.widget().typeName());
  return *scope->container;
}

ConsumerHost::~ConsumerHost() = default;

ProviderContainer& ConsumerHost::container() {
  if (!container_) container_ = &providerContainerOf(element_);
  return *container_;
}

ProviderWatcher& ConsumerHost::watcher() {
  if (!watcher_) {
    // The callback holds the element, which is also this host; release drops the watcher when that
    // element is unmounted.
    Element* e = &element_;
    watcher_ = std::make_unique<ProviderWatcher>(container(), [e] { e->markNeedsBuild(); });
  }
  return *watcher_;
}

void ConsumerHost::keep(std::unique_ptr<ProviderSubscriptionBase> s, bool untilNextBuild) {
  (untilNextBuild ? buildSubscriptions_ : manualSubscriptions_).push_back(std::move(s));
}

void ConsumerHost::prepareBuild() {
  // The watcher object stays for the next build's watches. Manual subscriptions are left alone, so
  // a listen made in initState outlives rebuilds.
  if (watcher_) watcher_->reset();
  buildSubscriptions_.clear();
}

void ConsumerHost::release() {
  buildSubscriptions_.clear();
  manualSubscriptions_.clear();
  watcher_.reset();
}

std::unique_ptr<Element> ConsumerWidget::createElement() const {
  return std::make_unique<ConsumerElement>();
}
std::unique_ptr<Element> ConsumerStatefulWidget::createElement() const {
  return std::make_unique<ConsumerStatefulElement>();
}

WidgetPtr ConsumerStatefulElement::build() {
  prepareBuild();
  return StatefulElement::build();
}

void ConsumerStatefulElement::unmount() {
  StatefulElement::unmount();
  release();
}

}  // namespace kit::ui
