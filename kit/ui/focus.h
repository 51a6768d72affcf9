// Focus and keys: focus nodes that controls attach while mounted, the manager that knows the focused node,
// key events bubbling from it to its ancestors, Tab traversal in tree order, focus scopes (each route has
// one: Tab stays in the top route, focus comes back when the route above pops), and back/Escape handlers.
//
//   auto node = std::make_shared<FocusNode>("email");
//   make<Focus>(child, Focus::Options{.node = node});  ...  node->requestFocus();
//   sendKeyEvent(tester.root(), {LogicalKey::escape});      // what a host does for a key press
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/inherited_widget.h"
#include "kit/ui/state.h"

namespace kit::ui {

class UiRoot;

enum class LogicalKey {
  escape,
  enter,
  tab,
  space,
  arrowUp,
  arrowDown,
  arrowLeft,
  arrowRight,
  back,
  pageUp,
  pageDown
};

struct KeyEvent {
  LogicalKey key = LogicalKey::enter;
  bool shift = false;
  bool control = false;
  bool repeat = false;  // sent again while the key is held
};

class FocusManager;

class FocusNode {
 public:
  explicit FocusNode(std::string debugLabel = {}) : debugLabel_(std::move(debugLabel)) {}
  ~FocusNode();
  FocusNode(const FocusNode&) = delete;
  FocusNode& operator=(const FocusNode&) = delete;

  bool hasFocus() const;
  // Focuses this node now when a control holds it, else as soon as one attaches it.
  void requestFocus();
  void unfocus();
  bool isAttached() const { return manager_ != nullptr; }
  // Leaves the manager (a control that held the node left the tree).
  void detach();
  const std::string& debugLabel() const { return debugLabel_; }

  // Called for key events while this node or a descendant has focus; true: handled.
  std::function<bool(const KeyEvent&)> onKeyEvent;
  bool canRequestFocus = true;
  bool skipTraversal = false;
  // Tab visits the nodes with an order first (lowest first, ties in tree order), then the rest in tree
  // order.
  std::optional<double> traversalOrder{};

  using ListenerId = std::uint64_t;
  // Called when the node gains or loses focus.
  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);

 private:
  friend class FocusManager;
  void notify();
  std::string debugLabel_;
  FocusManager* manager_ = nullptr;
  const Element* element_ = nullptr;
  bool wanted_ = false;
  std::map<ListenerId, std::function<void()>> listeners_;
  ListenerId next_ = 1;
};

class FocusManager {
 public:
  FocusManager() = default;
  ~FocusManager();
  FocusManager(const FocusManager&) = delete;
  FocusManager& operator=(const FocusManager&) = delete;

  FocusNode* primaryFocus() const { return primary_; }
  // Where the focused node is attached, or null.
  const Element* focusedElement() const { return primary_ ? primary_->element_ : nullptr; }
  // Controls attach their node while mounted at `element`.
  void attach(FocusNode& node, const Element& element);
  void detach(FocusNode& node);
  // Focuses `node`; null takes focus away while the scopes still remember who had it.
  void focus(FocusNode* node);
  // Forgets that `node` had focus in its scopes (an explicit unfocus).
  void forget(FocusNode& node);

  // Focus scopes, registered by FocusScope at its element. An inactive scope's nodes are out of Tab
  // traversal and lose focus; a scope that becomes active again focuses the node that last had focus in
  // it. While focus is inside a trapping scope, Tab stays in the outermost such scope around it.
  void attachScope(const Element& element, bool active, bool trapsTraversal);
  void detachScope(const Element& element);
  void setScopeActive(const Element& element, bool active);

  // Moves focus to the next (or previous) focusable node in tree order within the traversal scope; false
  // when there is none. Nodes not shown are skipped: not laid out, of no area, inside a hidden, fully
  // transparent or zero-size box.
  bool nextFocus(bool backwards = false);

  // Delivers a key: the focused node and its ancestors first, then the global handlers (latest first);
  // Tab moves focus when nobody handled it. True when handled.
  bool handleKey(const KeyEvent& event);
  using HandlerId = std::uint64_t;
  HandlerId addGlobalHandler(std::function<bool(const KeyEvent&)> handler);
  void removeGlobalHandler(HandlerId id);

  // The element the manager's scope starts at (for tree order).
  void setRootElement(const Element* e) { root_ = e; }
  static FocusManager* of(BuildContext& context);
  // The manager of the tree under `root` (the first focus root found), or null.
  static FocusManager* find(const Element& root);

 private:
  struct Scope {
    bool active = true;
    bool traps = true;
    FocusNode* lastFocused = nullptr;
  };
  std::vector<FocusNode*> inTreeOrder() const;
  // The scopes around `e`, innermost first.
  std::vector<std::pair<const Element*, Scope*>> scopesAround(const Element* e);
  std::map<const Element*, FocusNode*> nodes_;
  std::map<const Element*, Scope> scopes_;
  FocusNode* primary_ = nullptr;
  const Element* root_ = nullptr;
  std::map<HandlerId, std::function<bool(const KeyEvent&)>> handlers_;
  HandlerId nextHandler_ = 1;
};

// Owns a focus manager for its subtree (an app widget such as the material app holds one).
class FocusRoot final : public StatefulWidget {
 public:
  explicit FocusRoot(WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
};

// A focus scope for its subtree (see FocusManager::attachScope); the navigator gives each route one,
// active while the route is on top.
class FocusScope final : public StatefulWidget {
 public:
  struct Options {
    bool active = true;
    bool trapsTraversal = true;
  };
  FocusScope(WidgetPtr child, Options options) : child(std::move(child)), options(options) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const Options options;
};

// Attaches `node` (or a node of its own) while mounted; tapping the child focuses it unless `focusOnTap`
// is off. A node that may not take focus (a disabled control) is no stop.
class Focus final : public StatefulWidget {
 public:
  struct Options {
    std::shared_ptr<FocusNode> node{};
    bool autofocus = false;
    std::function<bool(const KeyEvent&)> onKeyEvent{};
    bool canRequestFocus = true;
    bool focusOnTap = true;
  };
  Focus(WidgetPtr child, Options options) : child(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const Options options;
};

// Its subtree's Focus widgets attach no node: a control inside another that takes the focus for both (the
// checkbox of a checkbox tile).
class ExcludeFocus final : public InheritedWidget {
 public:
  explicit ExcludeFocus(WidgetPtr child) : InheritedWidget(std::move(child)) {}
  bool updateShouldNotify(const InheritedWidget&) const override { return false; }
};

// Focuses `node` after the current frame (or the next one outside a frame), when what it belongs to has
// been built and laid out; nothing happens if the node is gone by then.
void requestFocusAfterFrame(BuildContext& context, const std::shared_ptr<FocusNode>& node);

// A host (or test) key press for the tree of `root`; true when something handled it. Hosts know no
// controls: what a key means is up to the nodes and handlers installed in the tree (the material
// navigator handles back and Escape through a global handler).
bool sendKeyEvent(UiRoot& root, const KeyEvent& event);
// The system back action (a mouse back button, Alt+Left): a `LogicalKey::back` for the tree of `root`, which
// the deepest navigator that can pop takes.
bool pageBack(UiRoot& root);

}  // namespace kit::ui
