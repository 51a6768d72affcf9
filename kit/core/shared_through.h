// Shared objects owned through their polymorphic base: make_shared for the many types of one family.
//
//   std::shared_ptr<ValueElement<T>> e = kit::makeSharedThrough<ElementBase, ValueElement<T>>();
//
// std::make_shared<T> instantiates a control block of its own for every T, with a dozen functions in every
// unit that names it; here the object is owned by a shared_ptr<Base>, so all of Base's family share one
// control block type and the typed pointer aliases it. The price is a second allocation (the control block).
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

template <class Base, class T, class... Args>
std::shared_ptr<T> makeSharedThrough(Args&&... args) {
  static_assert(std::is_base_of_v<std::remove_const_t<Base>, std::remove_const_t<T>> &&
                    std::has_virtual_destructor_v<Base>,
                "makeSharedThrough<Base, T>: T derives from Base, whose destructor is virtual");
  std::remove_const_t<T>* object = new std::remove_const_t<T>(std::forward<Args>(args)...);
  // Deletes the object (through Base's virtual destructor) if the control block cannot be made.
  std::shared_ptr<Base> owner(static_cast<Base*>(object));
  return std::shared_ptr<T>(std::move(owner), object);
}

}  // namespace kit
