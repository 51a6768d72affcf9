// The overlay and its entries.
#include "kit/ui/material/overlay.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/ui/builder.h"
#include "kit/ui/stack.h"

namespace kit::ui::material {

namespace {

// Stacks floating entries over a child, in insertion order with the newest on top. Each entry
// points back to its overlay while it is inserted, which is how its own remove and markNeedsBuild
// reach the state that owns the list. EntryLayer runs the entry's builder, keyed by the entry so
// that its state survives changes around it.
class EntryLayer final : public StatelessWidget {
 public:
  EntryLayer(std::shared_ptr<OverlayEntry> entry, int generation)
      : entry(std::move(entry)), generation(generation) {}
  WidgetPtr build(BuildContext& context) const override { return entry->builder(context); }
  const std::shared_ptr<OverlayEntry> entry;
  const int generation;
};

}  // namespace

void OverlayEntry::remove() {
  if (overlay_) overlay_->remove(*this);
}

void OverlayEntry::markNeedsBuild() {
  if (!overlay_) return;
  // The counter is raised inside setState, so the overlay's next build hands the layer a new
  // generation.
  overlay_->setState([&] { ++generation_; });
}

std::unique_ptr<StateBase> Overlay::createState() const {
  return std::make_unique<OverlayState>();
}

OverlayState& Overlay::of(BuildContext& context) {
  auto* s = context.findAncestorStateOfType<OverlayState>();
  if (!s) throw StateError("Overlay::of was called with a context that has no overlay above it.");
  return *s;
}

void OverlayState::insert(std::shared_ptr<OverlayEntry> entry) {
  if (!entry) throw ArgumentError("entry: an overlay entry is required");
  if (entry->overlay_) throw StateError("the overlay entry is already in an overlay");
  entry->overlay_ = this;
  setState([&] { entries_.push_back(std::move(entry)); });
}

void OverlayState::remove(OverlayEntry& entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == &entry; });
  if (it == entries_.end()) return;
  // Cleared before the erase, because the list may hold the last reference and the entry would
  // then be destroyed.
  entry.overlay_ = nullptr;
  setState([&] { entries_.erase(it); });
}

void OverlayState::dispose() {
  // Entries can outlive the overlay; with the pointer cleared, their later calls do nothing.
  for (auto& e : entries_) e->overlay_ = nullptr;
  entries_.clear();
}

WidgetPtr OverlayState::build(BuildContext&) {
  WidgetList layers{widget().child};
  for (const auto& e : entries_) {
    // A rebuild request changes the generation, so the layer's build runs again.
    layers.push_back(keyed<EntryLayer>(Key::object(e), e, e->generation_));
  }
  return make<Stack>(std::move(layers), Alignment::topLeft(), StackFit::expand);
}

}  // namespace kit::ui::material
