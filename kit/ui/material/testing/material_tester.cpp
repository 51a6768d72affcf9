// Material actions for widget tests.
#include "kit/ui/material/testing/material_tester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "kit/ui/element.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/semantics.h"

namespace kit::ui::material {

namespace {

// Acts on a widget tree through a WidgetTester and reports what came of it. Both dropdown pickers
// hand a lambda to selectItem, which resolves the target to the element whose widget is a
// DropdownCore, checks its options, opens the menu with a tap and taps the item inside it. The
// checks in selectItem and the tester's pageBack add a gtest failure besides returning false,
// while pressKey just returns its result. tabOrder builds on pressKey and focusedControl, pumping
// a frame between the press and the reading of the focus.
Element* dropdownAround(Element& e) {
  Element* found = nullptr;
  // Depth first, starting with the element itself; the first match wins, and the check of `found`
  // turns the remaining calls into no-ops.
  std::function<void(Element&)> walk = [&](Element& c) {
    if (found) return;
    if (dynamic_cast<const DropdownCore*>(&c.widget())) {
      found = &c;
      return;
    }
    c.visitChildren(walk);
  };
  walk(e);
  // Ancestors count only when the subtree holds no dropdown, so a finder on the text inside a
  // button still leads to the nearest dropdown around it.
  for (Element* p = e.parent(); p && !found; p = p->parent()) {
    if (dynamic_cast<const DropdownCore*>(&p->widget())) found = p;
  }
  return found;
}

Finder exactly(Element* e, const std::string& description) {
  // Compares addresses, so one element matches even when others have the same type, key or text.
  return find::byPredicate(description, [e](const Element& c) { return &c == e; });
}

std::string listed(const std::vector<std::string>& labels) {
  std::string out;
  for (const auto& l : labels) out += (out.empty() ? "'" : ", '") + l + "'";
  return out.empty() ? "none" : out;
}

// Opens the dropdown and taps the item at `index` (which `pick` chose from its options); `what` names
// the item in failures.
bool selectItem(WidgetTester& tester, const Finder& dropdown, const std::string& what,
                const std::function<std::optional<std::size_t>(const DropdownCoreOptions&)>& pick) {
  auto fail = [&](const std::string& why) {
    ADD_FAILURE() << "selectDropdownItem " << what << " on " << dropdown.description() << " failed: " << why;
    return false;
  };
  std::vector<Element*> found = tester.findAll(dropdown);
  // Several matches are refused rather than the first one taken, so an ambiguous finder can't pick
  // in the wrong dropdown.
  if (found.size() != 1)
    return fail(found.empty() ? "no widget matches" : std::to_string(found.size()) + " widgets match");
  Element* core = dropdownAround(*found.front());
  if (!core) return fail("the target holds no dropdown");
  const DropdownCoreOptions& o = static_cast<const DropdownCore&>(core->widget()).options;
  if (!o.onSelected) return fail("the dropdown is disabled");
  std::optional<std::size_t> index = pick(o);
  if (!index) return fail("no such item (items: " + listed(o.labels) + ")");
  // `enabled` may be shorter than `labels`; an index past its end counts as enabled.
  if (*index < o.enabled.size() && !o.enabled[*index]) return fail("the item is disabled");
  // A copy, because `o` refers into the widget and a rebuild after the tap can replace that
  // widget.
  std::string label = o.labels[*index];
  // Items with the same label before it: the menu shows them in order.
  auto same = static_cast<std::size_t>(std::count(o.labels.begin(), o.labels.begin() + *index, label));

  if (!tester.tap(exactly(core, "the dropdown of " + dropdown.description()))) return false;
  tester.pump();
  Finder menu = find::byType<DropdownMenu>();
  if (tester.count(menu) != 1) return fail("the menu did not open");
  // Searched below the menu only, since the dropdown button itself can show the same label.
  std::vector<Element*> items = tester.findAll(find::descendant(menu, find::text(label)));
  if (items.size() <= same) return fail("the menu shows no item '" + label + "'");
  Finder item = exactly(items[same], "the item '" + label + "'");
  if (!tester.scrollUntilVisible(item, 48, &menu)) return false;
  if (!tester.tap(item)) return false;
  tester.pump();
  return true;
}

}  // namespace

bool selectDropdownItem(WidgetTester& tester, const Finder& dropdown, const std::string& itemText) {
  return selectItem(tester, dropdown, "'" + itemText + "'",
                    [&](const DropdownCoreOptions& o) -> std::optional<std::size_t> {
                      // With duplicate labels the first one is picked; a later one can be reached
                      // by its value.
                      auto it = std::find(o.labels.begin(), o.labels.end(), itemText);
                      if (it == o.labels.end()) return std::nullopt;
                      return static_cast<std::size_t>(it - o.labels.begin());
                    });
}

bool selectDropdownValueAny(WidgetTester& tester, const Finder& dropdown, const std::any& value,
                            const std::string& valueDescription) {
  return selectItem(tester, dropdown, valueDescription,
                    [&](const DropdownCoreOptions& o) -> std::optional<std::size_t> {
                      // A dropdown without `indexOfValue` yields no index, which selectItem
                      // reports as "no such item".
                      return o.indexOfValue ? o.indexOfValue(value) : std::nullopt;
                    });
}

bool pageBack(WidgetTester& tester) {
  // The argument is the tester's root, so this calls another overload and not itself.
  bool handled = pageBack(tester.root());
  tester.loop().runMicrotasks();
  if (!handled) ADD_FAILURE() << "pageBack failed: no navigator can go back";
  return handled;
}

// An unhandled key is no test failure here: tabOrder takes the false as its signal to stop.
// Microtasks have run on return, but no frame has been pumped.
bool pressKey(WidgetTester& tester, LogicalKey key, bool shift) {
  bool handled = sendKeyEvent(tester.root(), {.key = key, .shift = shift});
  tester.loop().runMicrotasks();
  return handled;
}

std::string focusedControl(WidgetTester& tester) {
  Element* root = tester.root().rootElement();
  FocusManager* m = root ? FocusManager::find(*root) : nullptr;
  const Element* e = m ? m->focusedElement() : nullptr;
  if (!e) return "none";
  std::string label;
  // Climbs from the focused element. A key or identifier ends the search at once, while the
  // nearest label is just remembered, so a keyed ancestor wins over a label further in: a control
  // labelled "Save" under a widget keyed "bar" is reported as "bar".
  for (; e; e = e->parent()) {
    if (std::string k = e->widget().key().text(); !k.empty()) return k;
    if (const auto* s = dynamic_cast<const Semantics*>(&e->widget())) {
      if (!s->properties.identifier.empty()) return s->properties.identifier;
      if (label.empty() && !s->properties.label.empty()) label = s->properties.label;
    }
  }
  return label.empty() ? "unnamed" : label;
}

std::vector<std::string> tabOrder(WidgetTester& tester, bool backwards, int limit) {
  std::vector<std::string> seen;
  std::vector<const FocusNode*> nodes;
  for (int i = 0; i < limit; ++i) {
    if (!pressKey(tester, LogicalKey::tab, backwards)) break;
    tester.pump();
    Element* root = tester.root().rootElement();
    FocusManager* m = root ? FocusManager::find(*root) : nullptr;
    const FocusNode* n = m ? m->primaryFocus() : nullptr;
    // Compares focus nodes and not names, so two controls that are both "unnamed" are listed
    // separately, and a cycle ends at the first node seen twice.
    if (!n || std::find(nodes.begin(), nodes.end(), n) != nodes.end()) break;
    nodes.push_back(n);
    seen.push_back(focusedControl(tester));
  }
  return seen;
}

}  // namespace kit::ui::material
