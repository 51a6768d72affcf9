// Finders for widget tests.
#include "kit/ui/testing/finders.h"

#include <algorithm>
#include <typeindex>

#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/icon.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"

namespace kit::ui {

namespace {
// Calls f on the element before its children, which is what makes a finder's results come out in
// tree order with the root itself included.
void walk(Element& e, const std::function<void(Element&)>& f) {
  f(e);
  e.visitChildren([&](Element& c) { walk(c, f); });
}
}  // namespace

Finder::Finder(std::string description, Predicate matches) : description_(std::move(description)) {
  evaluate_ = [matches = std::move(matches)](Element& root) {
    std::vector<Element*> out;
    walk(root, [&](Element& e) {
      if (matches(e)) out.push_back(&e);
    });
    return out;
  };
}

std::vector<Element*> Finder::evaluate(Element& root) const {
  return evaluate_(root);
}

Finder descendantFinder(const Finder& of, const Finder& matching) {
  // The null predicate is never called: evaluate_ is replaced on the next line, before the finder
  // is returned.
  Finder f(matching.description() + " below " + of.description(), nullptr);
  f.evaluate_ = [of, matching](Element& root) {
    std::vector<Element*> out;
    for (Element* anchor : of.evaluate(root)) {
      // Starting at the children keeps the anchor out of its own results. Each child acts as the
      // root for `matching`, so a nested finder sees that subtree and nothing beside it.
      anchor->visitChildren([&](Element& c) {
        for (Element* m : matching.evaluate(c)) {
          // Anchors can nest. With a Row inside a Row, a Text in the inner one is reached from
          // both and must count once.
          if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
        }
      });
    }
    return out;
  };
  return f;
}

Finder ancestorFinder(const Finder& of, const Finder& matching) {
  Finder f(matching.description() + " above " + of.description(), nullptr);
  f.evaluate_ = [of, matching](Element& root) {
    std::vector<Element*> candidates = matching.evaluate(root);
    std::vector<Element*> out;
    for (Element* anchor : of.evaluate(root)) {
      // Climbs from the anchor's parent, so the nearest ancestor is added first and the anchor
      // never matches itself. Candidates come from `root` down, so parents above `root` are passed
      // over.
      for (Element* p = anchor->parent(); p; p = p->parent()) {
        if (std::find(candidates.begin(), candidates.end(), p) != candidates.end() &&
            std::find(out.begin(), out.end(), p) == out.end())
          out.push_back(p);
      }
    }
    return out;
  };
  return f;
}

namespace find {

Finder byKey(const Key& key) {
  return Finder(key.toString(), [key](const Element& e) { return e.widget().key() == key; });
}

namespace {
// Points into the widget or its controller without copying, so use the result at once. Null means
// the widget shows no text of its own, which differs from an empty text.
const std::string* textOf(const Element& e) {
  if (auto* t = dynamic_cast<const Text*>(&e.widget())) return &t->text;
  if (auto* t = dynamic_cast<const EditableText*>(&e.widget())) return &t->controller->text();
  return nullptr;
}
}  // namespace

Finder text(const std::string& s) {
  return Finder("text \"" + s + "\"", [s](const Element& e) {
    const std::string* t = textOf(e);
    return t && *t == s;
  });
}

Finder textContaining(const std::string& part) {
  return Finder("text containing \"" + part + "\"", [part](const Element& e) {
    const std::string* t = textOf(e);
    // An empty `part` is found at position 0 of every string, so it matches every text widget.
    return t && t->find(part) != std::string::npos;
  });
}

Finder byTypeInfo(const std::type_info& type) {
  std::type_index idx(type);
  return Finder("type " + demangledTypeName(type), [idx](const Element& e) {
    const Widget& w = e.widget();
    // typeid on a reference gives the dynamic type, and the comparison is exact: a subclass of the
    // requested widget does not match.
    return std::type_index(typeid(w)) == idx;
  });
}

Finder icon(const std::string& name) {
  return Finder("icon " + name, [name](const Element& e) {
    auto* i = dynamic_cast<const Icon*>(&e.widget());
    return i && i->name == name;
  });
}

Finder semanticsId(const std::string& id) {
  return Finder("semantics id \"" + id + "\"", [id](const Element& e) {
    // Tests the element rather than its widget, so a composite widget around the box does not add
    // a second match.
    auto* r = dynamic_cast<const RenderElement*>(&e);
    if (!r) return false;
    const SemanticsProperties* s = r->renderBox().semantics();
    return s && s->identifier == id;
  });
}

Finder byPredicate(const std::string& description, Finder::Predicate matches) {
  return Finder(description, std::move(matches));
}

}  // namespace find
}  // namespace kit::ui
