// Overlay entries: widgets floating above the pages (hints, drag previews, toasts). The material app holds
// an overlay above its navigator.
//
//   auto hint = std::make_shared<OverlayEntry>([](BuildContext&) { return make<Positioned>(..., bubble); });
//   Overlay::of(context).insert(hint);  ...  hint->remove();
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/state.h"

namespace kit::ui::material {

class OverlayState;

class OverlayEntry : public std::enable_shared_from_this<OverlayEntry> {
 public:
  using Builder = std::function<WidgetPtr(BuildContext&)>;
  explicit OverlayEntry(Builder builder) : builder(std::move(builder)) {}
  // Takes the entry out of its overlay (nothing when it is in none).
  void remove();
  // Rebuilds the entry (its builder reads new values).
  void markNeedsBuild();
  bool mounted() const { return overlay_ != nullptr; }
  const Builder builder;

 private:
  friend class OverlayState;
  OverlayState* overlay_ = nullptr;
  int generation_ = 0;
};

class Overlay final : public StatefulWidget {
 public:
  explicit Overlay(WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<StateBase> createState() const override;
  // The nearest overlay; a StateError without one.
  static OverlayState& of(BuildContext& context);
  const WidgetPtr child;
};

class OverlayState final : public State<Overlay> {
 public:
  // Adds `entry` on top (a StateError when it is already in an overlay).
  void insert(std::shared_ptr<OverlayEntry> entry);
  void remove(OverlayEntry& entry);
  std::size_t entryCount() const { return entries_.size(); }

 private:
  friend class OverlayEntry;
  WidgetPtr build(BuildContext& context) override;
  void dispose() override;
  std::vector<std::shared_ptr<OverlayEntry>> entries_;
};

}  // namespace kit::ui::material
