// Widgets: immutable, shared descriptions of a piece of the interface, and the two kinds screens write.
//
//   class Greeting : public kit::ui::StatelessWidget {
//    public:
//     explicit Greeting(std::string name) : name_(std::move(name)) {}
//     WidgetPtr build(BuildContext&) const override { return make<Text>("Hello " + name_); }
//   };
//   WidgetPtr w = keyed<Greeting>(Key("greeting"), "Ada");
// An element keeps its place (and its State) while the new widget has the same type and key.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "kit/core/shared_through.h"
#include "kit/ui/key.h"

namespace kit::ui {

class Widget;
class Element;
class BuildContext;
using WidgetPtr = std::shared_ptr<const Widget>;

class Widget {
 public:
  Widget() = default;
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  const Key& key() const { return key_; }
  // The element that mounts this widget; the framework sets its widget before mounting it.
  virtual std::unique_ptr<Element> createElement() const = 0;
  // The widget's type name, for messages and finders.
  std::string typeName() const;
  // True when `next` may update an element that shows `prev`: same type and equal keys.
  static bool canUpdate(const Widget& prev, const Widget& next);

 private:
  template <class T, class... Args>
  friend std::shared_ptr<const T> keyed(Key key, Args&&... args);
  Key key_;
};

// Every widget type shares one control block (that of its Widget base).
template <class T, class... Args>
std::shared_ptr<const T> make(Args&&... args) {
  return makeSharedThrough<const Widget, const T>(std::forward<Args>(args)...);
}

template <class T, class... Args>
std::shared_ptr<const T> keyed(Key key, Args&&... args) {
  std::shared_ptr<T> widget = makeSharedThrough<Widget, T>(std::forward<Args>(args)...);
  static_cast<Widget&>(*widget).key_ = std::move(key);
  return widget;
}

// A widget made of other widgets, from its own fields and inherited values only.
class StatelessWidget : public Widget {
 public:
  virtual WidgetPtr build(BuildContext& context) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class StateBase;

// A widget with a State that lives as long as its element.
class StatefulWidget : public Widget {
 public:
  virtual std::unique_ptr<StateBase> createState() const = 0;
  std::unique_ptr<Element> createElement() const override;
};

// Demangled type name of `object`'s dynamic type.
std::string demangledTypeName(const std::type_info& type);

}  // namespace kit::ui
