// Inherited widgets: values for a whole subtree (theme, media query, locale) with dependency tracking.
//
//   class Palette : public kit::ui::InheritedWidget {
//    public:
//     Palette(Color c, WidgetPtr child) : InheritedWidget(std::move(child)), color(c) {}
//     bool updateShouldNotify(const InheritedWidget& old) const override {
//       return static_cast<const Palette&>(old).color != color;
//     }
//     const Color color;
//   };
// Elements that looked the value up with dependOnInheritedWidgetOfExactType rebuild when it notifies.
#pragma once

#include <unordered_set>

#include "kit/ui/element.h"

namespace kit::ui {

class InheritedWidget : public ProxyWidget {
 public:
  using ProxyWidget::ProxyWidget;
  // True when dependants must rebuild for this widget replacing `oldWidget`.
  virtual bool updateShouldNotify(const InheritedWidget& oldWidget) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class InheritedElement final : public ProxyElement {
 public:
  void addDependent(Element& e) { dependents_.insert(&e); }
  void removeDependent(Element& e) { dependents_.erase(&e); }
  std::size_t dependentCount() const { return dependents_.size(); }

 protected:
  void mount(Element* parent) override;
  void updated(const ProxyWidget& oldWidget) override;
  void deactivate() override;

 private:
  std::unordered_set<Element*> dependents_;
};

}  // namespace kit::ui
