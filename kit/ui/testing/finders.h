// Finders for widget tests: by key, text, type, icon and semantics id, and within or around other finders.
//
//   tester.tap(find::byKey("save-button"));
//   EXPECT_EQ(tester.count(find::descendant(find::byKey("row-7"), find::text("Anna"))), 1u);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "kit/ui/key.h"

namespace kit::ui {

class Element;

class Finder {
 public:
  using Predicate = std::function<bool(const Element&)>;
  Finder(std::string description, Predicate matches);
  // Every matching element under `root` (including it), in tree order.
  std::vector<Element*> evaluate(Element& root) const;
  const std::string& description() const { return description_; }

 private:
  friend Finder descendantFinder(const Finder& of, const Finder& matching);
  friend Finder ancestorFinder(const Finder& of, const Finder& matching);
  std::string description_;
  std::function<std::vector<Element*>(Element& root)> evaluate_;
};

Finder descendantFinder(const Finder& of, const Finder& matching);
Finder ancestorFinder(const Finder& of, const Finder& matching);

namespace find {

Finder byKey(const Key& key);
// Text and EditableText widgets whose text equals (or contains) `text`.
Finder text(const std::string& text);
Finder textContaining(const std::string& part);
Finder byTypeInfo(const std::type_info& type);
template <class W>
Finder byType() {
  return byTypeInfo(typeid(W));
}
// Icon widgets with the given icon name.
Finder icon(const std::string& name);
// Boxes whose semantics identifier is `id` (the element that owns the box).
Finder semanticsId(const std::string& id);
Finder byPredicate(const std::string& description, Finder::Predicate matches);
// Elements matching `matching` below (or above) an element matching `of`.
inline Finder descendant(const Finder& of, const Finder& matching) {
  return descendantFinder(of, matching);
}
inline Finder ancestor(const Finder& of, const Finder& matching) {
  return ancestorFinder(of, matching);
}

}  // namespace find
}  // namespace kit::ui
