// The lazy list: builds, lays out and drops items by their distance to the visible area.
#include "kit/ui/lazy_list.h"

#include <map>

#include "kit/core/errors.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/state.h"
#include "kit/ui/ui_error.h"

namespace kit::ui {

namespace {

// Keeps widgets and boxes just for the items in or near the visible part of a scrolling list.
// RenderLazyList::performLayout works out an index range from the scroll offset, has
// LazyListElement::buildRange build that range and drop the rest, then lays the items out and
// corrects the content length. Building therefore happens inside layout: an updated widget sets
// stale_ and marks the box, and the next layout rebuilds the items. ListViewState supplies a
// scroll controller when the caller gives none.
class LazyListElement;

class RenderLazyList final : public RenderViewportBase {
 public:
  RenderLazyList(int count, ListViewOptions o, std::shared_ptr<ScrollController> c)
      : RenderViewportBase(o.axis, std::move(c), o.cacheExtent), count_(count), itemExtent_(o.itemExtent) {}
  LazyListElement* element = nullptr;
  // Measured extents are stored by index, and a new count may put other items at those indexes, so
  // they are forgotten.
  void setCount(int count, std::optional<double> itemExtent) {
    if (count == count_ && itemExtent == itemExtent_) return;
    count_ = count;
    itemExtent_ = itemExtent;
    extents_.clear();
    markNeedsLayout();
  }

 protected:
  void performLayout() override;

 private:
  // A fixed extent wins, then the measured one, then the estimate.
  double extentOf(int i, double estimate) const {
    if (itemExtent_) return *itemExtent_;
    auto it = extents_.find(i);
    return it == extents_.end() ? estimate : it->second;
  }
  int count_;
  std::optional<double> itemExtent_;
  std::map<int, double> extents_;  // measured items
};

class LazyListElement final : public RenderElement {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) const override {
    for (const auto& [i, c] : children_) visitor(*c);
  }
  // Builds the items [first, last] (fresh when the widget changed) and drops the others.
  void buildRange(int first, int last) {
    owner().buildDuringLayout([&] {
      for (auto it = children_.begin(); it != children_.end();) {
        if (it->first < first || it->first > last) {
          removeChild(std::move(it->second));
          it = children_.erase(it);
        } else {
          ++it;
        }
      }
      for (int i = first; i <= last; ++i) {
        auto it = children_.find(i);
        // While scrolling, items already built are kept as they are; only a stale list runs the
        // builder for them again.
        if (it != children_.end() && !stale_) continue;
        std::unique_ptr<Element> prev;
        // Hands the old element to updateChild, which leaves a null in the map until the slot is
        // refilled or erased below.
        if (it != children_.end()) prev = std::move(it->second);
        WidgetPtr built;
        // A throwing builder costs only its own item: the error is reported and an error widget
        // takes its place.
        try {
          owner().countBuild();
          built = static_cast<const LazyList&>(widget()).itemBuilder(*this, i);
        } catch (...) {
          UiError e{std::current_exception(), "building item " + std::to_string(i) + " of a list",
                    describeException(std::current_exception())};
          owner().reportError(e.error, e.context);
          built = buildErrorWidget(e);
        }
        std::unique_ptr<Element> next = updateChild(std::move(prev), built);
        if (next) {
          children_[i] = std::move(next);
        } else {
          // visitChildren dereferences every entry, so no null may stay in the map.
          children_.erase(i);
        }
      }
      // Safe to clear although only this range was rebuilt: items outside it were dropped and will
      // be built anew.
      stale_ = false;
    });
  }
  RenderBox* childBox(int i) const {
    auto it = children_.find(i);
    return it == children_.end() ? nullptr : it->second->findRenderBox();
  }
  std::size_t builtCount() const { return children_.size(); }

 protected:
  void mount(Element* parent) override {
    RenderElement::mount(parent);
    // The box exists only once the base mount has run; without this link performLayout builds no
    // items.
    box().element = this;
  }
  void update(WidgetPtr w) override {
    RenderElement::update(std::move(w));
    invalidate();
  }
  void performRebuild() override {
    RenderElement::performRebuild();
    invalidate();
  }

 private:
  RenderLazyList& box() const { return static_cast<RenderLazyList&>(renderBox()); }
  void invalidate() {
    stale_ = true;
    box().markNeedsLayout();
  }
  std::map<int, std::unique_ptr<Element>> children_;
  bool stale_ = false;
};

void RenderLazyList::performLayout() {
  const BoxConstraints& c = constraints();
  const bool vertical = axis() == Axis::vertical;
  // An unbounded side starts from 0, since an infinite viewport would take in every item.
  Size s = c.constrain({c.hasBoundedWidth() ? c.maxWidth : 0, c.hasBoundedHeight() ? c.maxHeight : 0});
  setSize(s);
  const double viewport = vertical ? s.height : s.width;

  double estimate = 48;
  if (!itemExtent_ && !extents_.empty()) {
    double sum = 0;
    for (const auto& [i, e] : extents_) sum += e;
    // Items not yet measured count as the average of the measured ones: with 40 and 60 known, ten
    // items total 100 + 8 * 50 = 500.
    estimate = sum / static_cast<double>(extents_.size());
  } else if (itemExtent_) {
    estimate = *itemExtent_;
  }
  double total = 0;
  if (itemExtent_) {
    total = *itemExtent_ * count_;
  } else {
    for (int i = 0; i < count_; ++i) total += extentOf(i, estimate);
  }
  // The offset within the content as it is known before this layout.
  controller().applyMetrics(total, viewport);
  const double offset = controller().offset();
  const double from = std::max(0.0, offset - cacheExtent());
  const double to = offset + viewport + cacheExtent();

  int first = 0;
  double firstPos = 0;
  // The index comes from a division, so a zero extent takes the walk below instead. With extent
  // 50, offset 500, viewport 600 and cache 100, the area is 400 to 1200: first is 8, its position
  // 400, and last becomes 23.
  if (itemExtent_ && *itemExtent_ > 0) {
    first = std::min(count_, static_cast<int>(from / *itemExtent_));
    firstPos = first * *itemExtent_;
  } else {
    while (first < count_ && firstPos + extentOf(first, estimate) <= from)
      firstPos += extentOf(first++, estimate);
  }
  // Starts as an empty range, which is what buildRange gets when no item lies in the area.
  int last = first - 1;
  double pos = firstPos;
  while (last + 1 < count_ && pos < to) pos += extentOf(++last, estimate);

  if (element) element->buildRange(first, last);

  BoxConstraints childC = vertical ? BoxConstraints{s.width, s.width, 0, kInfinity}
                                   : BoxConstraints{0, kInfinity, s.height, s.height};
  if (itemExtent_) {
    childC = vertical ? BoxConstraints{s.width, s.width, *itemExtent_, *itemExtent_}
                      : BoxConstraints{*itemExtent_, *itemExtent_, s.height, s.height};
  }
  pos = firstPos;
  for (int i = first; i <= last; ++i) {
    RenderBox* b = element ? element->childBox(i) : nullptr;
    if (!b) continue;
    b->layout(childC);
    b->setOffset(vertical ? Offset{0, pos} : Offset{pos, 0});
    double e = vertical ? b->size().height : b->size().width;
    if (!itemExtent_) {
      // Must come before the new extent is stored: extentOf still returns the value counted in
      // total, so an item guessed at 50 and measured at 70 adds 20.
      total += e - extentOf(i, estimate);
      extents_[i] = e;
    }
    pos += e;
  }
  applyContent(total);
}

class ListViewState final : public State<ListView> {
  std::shared_ptr<ScrollController> own_;
  WidgetPtr build(BuildContext&) override {
    ListViewOptions o = widget().options;
    if (!o.controller) {
      // Made once and kept in the state, so rebuilding the list does not lose the scroll position.
      if (!own_) own_ = std::make_shared<ScrollController>();
      o.controller = own_;
    }
    return scrollGestures(o.axis, o.controller, make<LazyList>(widget().itemCount, widget().itemBuilder, o));
  }
};

}  // namespace

std::unique_ptr<StateBase> ListView::createState() const {
  return std::make_unique<ListViewState>();
}

std::unique_ptr<Element> LazyList::createElement() const {
  return std::make_unique<LazyListElement>();
}

std::unique_ptr<RenderBox> LazyList::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderLazyList>(
      itemCount, options, options.controller ? options.controller : std::make_shared<ScrollController>());
}

void LazyList::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderLazyList&>(box);
  // Without a controller in the options the box keeps its present one, as a new one would start
  // with its own offset.
  b.setOptions(options.axis, options.controller ? options.controller : b.controllerPtr(),
               options.cacheExtent);
  b.setCount(itemCount, options.itemExtent);
}

}  // namespace kit::ui
