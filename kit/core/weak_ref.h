// Weak references to objects that are not shared: a late callback checks whether its target still lives.
//
//   class Controller {
//     kit::WeakFactory<Controller> weak_{this};   // last member, so it dies first
//     void load() { client.fetch().onComplete([self = weak_.get()](auto&) { if (auto* c = self.get())
//     c->apply(); }); }
//   };
#pragma once

#include <memory>

namespace kit {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  // The target, or null once it is destroyed.
  T* get() const { return alive_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  template <class>
  friend class WeakFactory;
  WeakRef(T* target, std::weak_ptr<void> alive) : target_(target), alive_(std::move(alive)) {}
  T* target_ = nullptr;
  std::weak_ptr<void> alive_;
};

// Hands out weak references to its owner; they all turn null when the factory is destroyed or invalidated.
template <class T>
class WeakFactory {
 public:
  explicit WeakFactory(T* owner) : owner_(owner), alive_(std::make_shared<int>(0)) {}
  WeakFactory(const WeakFactory&) = delete;
  WeakFactory& operator=(const WeakFactory&) = delete;

  WeakRef<T> get() const { return WeakRef<T>(owner_, alive_); }
  // Turns every reference handed out so far null; later ones work again.
  void invalidate() { alive_ = std::make_shared<int>(0); }

 private:
  T* owner_;
  std::shared_ptr<int> alive_;
};

}  // namespace kit
