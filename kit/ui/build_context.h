// What a build step may ask of its place in the tree: inherited values, ancestors, the render box.
//
//   const Theme* theme = context.dependOnInheritedWidgetOfExactType<Theme>();  // rebuilds when it changes
#pragma once

#include <typeindex>

namespace kit::ui {

class Widget;
class InheritedWidget;
class StateBase;
class RenderBox;
class BuildOwner;

class BuildContext {
 public:
  virtual const Widget& widget() const = 0;
  virtual bool mounted() const = 0;
  virtual BuildOwner& owner() const = 0;

  // The nearest inherited widget of exactly `T` above this place, and this element rebuilds when it changes.
  template <class T>
  const T* dependOnInheritedWidgetOfExactType() {
    return static_cast<const T*>(dependOnInherited(typeid(T), true));
  }
  // The same without a dependency.
  template <class T>
  const T* getInheritedWidgetOfExactType() {
    return static_cast<const T*>(dependOnInherited(typeid(T), false));
  }
  // The State of the nearest ancestor whose State is a `S`.
  template <class S>
  S* findAncestorStateOfType() {
    return dynamic_cast<S*>(findAncestorState([](StateBase& s) { return dynamic_cast<S*>(&s) != nullptr; }));
  }
  // The render box of this place (its own or its first descendant's); null before layout objects exist.
  virtual RenderBox* findRenderBox() = 0;

 protected:
  ~BuildContext() = default;
  virtual const InheritedWidget* dependOnInherited(std::type_index type, bool depend) = 0;
  virtual StateBase* findAncestorState(bool (*matches)(StateBase&)) = 0;
};

}  // namespace kit::ui
