// Plain providers (a value computed from a Ref), projections of a provider, provider families and port
// providers. A header declares them, one .cpp file defines them:
//
//   extern const kit::Provider<double> taxRateProvider;                      // in the header
//   extern const kit::Provider<double>::Family<LineId> lineTotalProvider;
//   extern const kit::Provider<std::shared_ptr<CustomerStore>> storeProvider;
//
//   const kit::Provider<double> taxRateProvider =                             // in the .cpp file
//       kit::Provider<double>([](kit::Ref&) { return 0.23; }).named("taxRateProvider");
//   const kit::Provider<double>::Family<LineId> lineTotalProvider =
//       kit::Provider<double>::family<LineId>([](kit::Ref& ref, const LineId& id) {
//         return ref.watch(lineProvider(id)).net * (1 + ref.watch(taxRateProvider));
//       }).named("lineTotalProvider").autoDispose();
//   const kit::Provider<std::shared_ptr<CustomerStore>> storeProvider =
//       kit::portProvider<CustomerStore>("CustomerStore");
//
// A provider is a global descriptor; its state lives in a ProviderContainer. `.named()` gives the name used
// in error messages, `.autoDispose()` disposes the state when nothing listens any more. A state whose type
// has == counts as changed only when it differs.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/core/errors.h"
#include "kit/core/shared_through.h"
#include "kit/state/async_value.h"
#include "kit/state/ref.h"

namespace kit {

template <class P, class Key, class Hash = std::hash<Key>>
class ProviderFamily;

// Combines the hashes of several values, for family keys made of a few fields:
//   struct Scope { std::string org; int page; bool operator==(const Scope&) const = default; };
//   struct ScopeHash { std::size_t operator()(const Scope& s) const { return kit::hashValues(s.org, s.page);
//   } };
template <class... Ts>
std::size_t hashValues(const Ts&... values) {
  std::size_t seed = 0;
  ((seed ^= std::hash<Ts>{}(values) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
  return seed;
}

namespace detail {

struct FromDef {};
inline constexpr FromDef fromDef{};

void copyIdentity(ProviderDefBase& to, const ProviderDefBase& from);

// An element whose state is a value of S (or the error its build threw).
template <class S>
class StateElement : public ElementBase {
 public:
  using State = S;
  const S& state() const {
    rethrowIfError();
    if (!value()) throw StateError(name() + " has no state yet");
    return *static_cast<const S*>(value());
  }
  const S* current() const { return error() ? nullptr : static_cast<const S*>(value()); }
  // Sets the state; false when it equals the current one.
  bool commit(S next) {
    if constexpr (deepEquality<S>) {
      if (const S* now = current(); now && *now == next) return false;
    }
    applyState(std::make_shared<const S>(std::move(next)), nullptr);
    return true;
  }
};

// The shared part of every provider handle: the definition, its name and the fluent settings.
template <class Self, class Def>
class ProviderHandle {
 public:
  using Definition = Def;
  // The type of `Self::family<Key, Hash>(...)`, for declaring a family in a header.
  template <class Key, class Hash = std::hash<Key>>
  using Family = ProviderFamily<Self, Key, Hash>;

  const std::shared_ptr<const ProviderDefBase>& def() const { return def_; }
  const std::string& name() const { return def_->name; }

  Self named(std::string name) && {
    mutableDef().name = std::move(name);
    return std::move(static_cast<Self&>(*this));
  }
  Self autoDispose() && {
    mutableDef().autoDispose = true;
    return std::move(static_cast<Self&>(*this));
  }
  // Declares the providers (or families) this one watches whose overrides in a child scope must reach it:
  // there it then gets its own state. Without the declaration a child scope shares its parent's state.
  template <class... Ps>
  Self dependencies(const Ps&... providers) && {
    (declareDependency(mutableDef(), providers), ...);
    return std::move(static_cast<Self&>(*this));
  }

 protected:
  explicit ProviderHandle(std::shared_ptr<const ProviderDefBase> def) : def_(std::move(def)) {}
  const Def& typedDef() const { return static_cast<const Def&>(*def_); }
  Def& mutableDef() {
    if (def_.use_count() > 1) def_ = makeSharedThrough<ProviderDefBase, Def>(typedDef());
    return const_cast<Def&>(typedDef());
  }
  Override replaceWith(std::shared_ptr<Def> replacement) const {
    copyIdentity(*replacement, *def_);
    return Override::forProvider(def_, std::move(replacement));
  }

  std::shared_ptr<const ProviderDefBase> def_;
};

// What a provider (or a family, for its members) declares it depends on.
struct Declared {
  std::vector<std::shared_ptr<const ProviderDefBase>> dependencies;
  std::vector<std::shared_ptr<const void>> familyDependencies;
};

template <class Target, class P>
void declareDependency(Target& def, const P& provider) {
  if constexpr (requires { provider.identityHold(); }) {
    def.familyDependencies.push_back(provider.identityHold());
  } else {
    def.dependencies.push_back(provider.def());
  }
}

template <class Key>
std::string describeKey(const Key& key) {
  if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
    return std::string(std::string_view(key));
  } else if constexpr (std::is_arithmetic_v<Key>) {
    return std::to_string(key);
  } else {
    return "...";
  }
}

template <class T>
class ValueElement;

template <class T>
struct ValueDef final : ProviderDefBase {
  std::function<T(Ref&)> build;
  std::shared_ptr<ElementBase> createElement() const override {
    return makeSharedThrough<ElementBase, ValueElement<T>>();
  }
};

template <class T>
class ValueElement final : public StateElement<T> {
 public:
  void performBuild(Ref& ref, BuildReason) override {
    this->commit(static_cast<const ValueDef<T>&>(*this->impl).build(ref));
  }
};

}  // namespace detail

// A projection of a provider's state: `ref.watch(userProvider.select(&User::name))` recomputes the watcher
// only when the name changes.
template <class L, class F>
class Selection {
 public:
  using State = typename L::State;
  using Projected = std::decay_t<std::invoke_result_t<const F&, const State&>>;
  static constexpr detail::Channel channel = detail::Channel::state;

  Selection(L source, F projection) : source_(std::move(source)), projection_(std::move(projection)) {}
  const std::shared_ptr<const detail::ProviderDefBase>& def() const { return source_.def(); }
  Projected get(detail::ElementBase& e) const { return project(e); }
  Projected project(detail::ElementBase& e) const { return projectState(source_.get(e)); }
  Projected projectState(const State& state) const { return std::invoke(projection_, state); }

 private:
  L source_;
  F projection_;
};

// A provider of a value computed from a Ref (and recomputed when what it watches changes).
template <class T>
class Provider : public detail::ProviderHandle<Provider<T>, detail::ValueDef<T>> {
  using Base = detail::ProviderHandle<Provider<T>, detail::ValueDef<T>>;

 public:
  using State = T;
  using Result = T;
  using Factory = std::function<T(Ref&)>;
  static constexpr detail::Channel channel = detail::Channel::state;

  template <class F>
  requires std::invocable<F&, Ref&>
  explicit Provider(F&& factory) : Base(makeDef(Factory(std::forward<F>(factory)))) {}
  Provider(detail::FromDef, std::shared_ptr<const detail::ProviderDefBase> def) : Base(std::move(def)) {}

  // A family of providers keyed by `Key` (== and std::hash): `provider(key)` is the member of that key.
  template <class Key, class Hash = std::hash<Key>>
  static ProviderFamily<Provider, Key, Hash> family(std::function<T(Ref&, const Key&)> factory) {
    return ProviderFamily<Provider, Key, Hash>(std::move(factory));
  }

  const T& get(detail::ElementBase& e) const { return static_cast<detail::StateElement<T>&>(e).state(); }
  template <class F>
  Selection<Provider, F> select(F projection) const {
    return Selection<Provider, F>(*this, std::move(projection));
  }

  Override overrideWithValue(T value) const {
    return this->replaceWith(makeDef([value = std::move(value)](Ref&) { return value; }));
  }
  Override overrideWith(Factory factory) const { return this->replaceWith(makeDef(std::move(factory))); }

  static std::shared_ptr<detail::ValueDef<T>> makeDef(Factory factory) {
    auto def = makeSharedThrough<detail::ProviderDefBase, detail::ValueDef<T>>();
    def->build = std::move(factory);
    return def;
  }
};

// A family of providers of kind P keyed by Key (with == and Hash). Members are made on demand; the same key
// gives the same provider while any container holds its state.
template <class P, class Key, class Hash>
class ProviderFamily {
 public:
  using Factory = std::function<typename P::Result(Ref&, const Key&)>;

  explicit ProviderFamily(Factory factory) : core_(std::make_shared<Core>()) {
    core_->factory = std::move(factory);
  }

  P operator()(const Key& key) const {
    Core& core = *core_;
    if (auto it = core.members.find(key); it != core.members.end()) {
      if (auto def = it->second.lock()) return P(detail::fromDef, std::move(def));
    }
    auto def = P::makeDef([core = core_, key](Ref& ref) { return core->factory(ref, key); });
    def->name = core.name + "(" + detail::describeKey(key) + ")";
    def->autoDispose = core.autoDispose;
    def->family = &core;
    def->familyKey = std::make_shared<const Key>(key);
    def->familyHold = core_;
    def->dependencies = core.declared.dependencies;
    def->familyDependencies = core.declared.familyDependencies;
    if (core.members.size() >= core.pruneAt) {
      std::erase_if(core.members, [](const auto& entry) { return entry.second.expired(); });
      core.pruneAt = std::max<std::size_t>(64, core.members.size() * 2);
    }
    core.members[key] = def;
    return P(detail::fromDef, std::move(def));
  }

  ProviderFamily named(std::string name) && {
    core_->name = std::move(name);
    return std::move(*this);
  }
  ProviderFamily autoDispose() && {
    core_->autoDispose = true;
    return std::move(*this);
  }
  // Declares dependencies for every member (see ProviderHandle::dependencies); set before members are made.
  template <class... Ps>
  ProviderFamily dependencies(const Ps&... providers) && {
    (detail::declareDependency(core_->declared, providers), ...);
    return std::move(*this);
  }
  const std::string& name() const { return core_->name; }
  const void* identity() const { return core_.get(); }
  std::shared_ptr<const void> identityHold() const { return core_; }

  // Replaces the factory of every member of this family in the container's scope.
  Override overrideWith(Factory factory) const {
    return Override::forFamily(
        core_.get(), core_,
        [factory = std::move(factory)](
            const detail::ProviderDefBase& member) -> std::shared_ptr<const detail::ProviderDefBase> {
          const Key& key = *static_cast<const Key*>(member.familyKey.get());
          auto def = P::makeDef([factory, key](Ref& ref) { return factory(ref, key); });
          detail::copyIdentity(*def, member);
          return def;
        });
  }

 private:
  struct Core {
    std::string name = "family";
    bool autoDispose = false;
    Factory factory;
    detail::Declared declared;
    std::unordered_map<Key, std::weak_ptr<const detail::ProviderDefBase>, Hash> members;
    std::size_t pruneAt = 64;
  };
  std::shared_ptr<Core> core_;
};

// A provider of a port that the composition root binds; read without an override it fails with
// StateError("<portName> requires a product composition override.").
template <class Port>
Provider<std::shared_ptr<Port>> portProvider(std::string portName) {
  std::string message = portName + " requires a product composition override.";
  return Provider<std::shared_ptr<Port>>(
             [message](Ref&) -> std::shared_ptr<Port> { throw StateError(message); })
      .named(std::move(portName));
}

}  // namespace kit
