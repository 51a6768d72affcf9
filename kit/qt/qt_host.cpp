// The Qt host: light views, text inputs and containers for kit's boxes, their stacking, and native input.
#include "kit/qt/qt_host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWheelEvent>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "kit/core/overloaded.h"
#include "kit/paint/canvas.h"
#include "kit/paint/recording_canvas.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_icon_glyphs.h"
#include "kit/qt/qt_painter_canvas.h"
#include "kit/qt/qt_text_input.h"
#include "kit/qt/qt_text_runs.h"
#include "kit/ui/exclude_semantics.h"
#include "kit/ui/focus.h"
#include "kit/ui/hit_test.h"
#include "kit/ui/host_view.h"
#include "kit/ui/pointer_event.h"
#include "kit/ui/render_box.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"

namespace kit::qt {

namespace {

using ui::HostViewId;

// The kind of Qt view that shows a box, from the box's own description of its view.
enum class ViewKind { none, painted, image, textInput, semantics, container };

ViewKind kindOf(const ui::HostViewSpec& spec) {
  return std::visit(overloaded{[](std::monostate) { return ViewKind::none; },
                               [](const ui::PaintedHostView&) { return ViewKind::painted; },
                               [](const ui::ImageHostView&) { return ViewKind::image; },
                               [](const ui::TextInputHostView&) { return ViewKind::textInput; },
                               [](const ui::SemanticsHostView&) { return ViewKind::semantics; },
                               [](const ui::ContainerHostView&) { return ViewKind::container; }},
                    spec);
}

bool isMultiLine(const ui::HostViewSpec& spec) {
  const auto* input = std::get_if<ui::TextInputHostView>(&spec);
  return input && input->multiLine;
}

std::optional<QAccessible::Role> roleOf(const ui::HostViewSpec& spec) {
  if (std::holds_alternative<ui::ImageHostView>(spec)) return QAccessible::Graphic;
  const auto* painted = std::get_if<ui::PaintedHostView>(&spec);
  if (!painted) return std::nullopt;
  switch (painted->role) {
    case ui::AccessibleRole::staticText:
      return QAccessible::StaticText;
    case ui::AccessibleRole::graphic:
      return QAccessible::Graphic;
    case ui::AccessibleRole::none:
      return std::nullopt;
  }
  return std::nullopt;
}

// A view's widget covers the whole pixels its rect touches; `fraction` is where the box starts inside it.
struct PixelRect {
  QRect rect;
  QPointF fraction;
};

PixelRect toPixels(const ui::Rect& r) {
  double left = std::floor(r.left), top = std::floor(r.top);
  int width = static_cast<int>(std::ceil(r.right) - left),
      height = static_cast<int>(std::ceil(r.bottom) - top);
  return {QRect(static_cast<int>(left), static_cast<int>(top), std::max(0, width), std::max(0, height)),
          QPointF(r.left - left, r.top - top)};
}

// The region of a rounded clip, for the mask of the container view that clips its children.
QRegion roundedRegion(QSize size, const ui::BorderRadius& r) {
  const double w = size.width(), h = size.height();
  auto corner = [&](double radius) { return std::clamp(radius, 0.0, std::min(w, h) / 2); };
  double tl = corner(r.topLeft), tr = corner(r.topRight), br = corner(r.bottomRight),
         bl = corner(r.bottomLeft);
  QPainterPath path;
  path.moveTo(tl, 0);
  path.lineTo(w - tr, 0);
  path.arcTo(QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
  path.lineTo(w, h - br);
  path.arcTo(QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(bl, h);
  path.arcTo(QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(0, tl);
  path.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), 180, -90);
  path.closeSubpath();
  return QRegion(path.toFillPolygon().toPolygon());
}

std::optional<ui::LogicalKey> logicalKey(int key, Qt::KeyboardModifiers modifiers) {
  using ui::LogicalKey;
  switch (key) {
    case Qt::Key_Escape:
      return LogicalKey::escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return LogicalKey::enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return LogicalKey::tab;
    case Qt::Key_Space:
      return LogicalKey::space;
    case Qt::Key_Up:
      return LogicalKey::arrowUp;
    case Qt::Key_Down:
      return LogicalKey::arrowDown;
    case Qt::Key_Left:
      return modifiers & Qt::AltModifier ? LogicalKey::back : LogicalKey::arrowLeft;
    case Qt::Key_Right:
      return LogicalKey::arrowRight;
    case Qt::Key_Back:
      return LogicalKey::back;
    case Qt::Key_PageUp:
      return LogicalKey::pageUp;
    case Qt::Key_PageDown:
      return LogicalKey::pageDown;
    default:
      return std::nullopt;
  }
}

// Semantics views tell assistive technology what they are through this property.
constexpr const char* kRoleProperty = "kitAccessibleRole";

QAccessibleInterface* semanticsAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  QVariant role = widget->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

// kit's bits of the mouse buttons it knows (back and the extra buttons are not among them).
int kitButtons(Qt::MouseButtons buttons) {
  int bits = 0;
  if (buttons & Qt::LeftButton) bits |= ui::kPrimaryButton;
  if (buttons & Qt::RightButton) bits |= ui::kSecondaryButton;
  if (buttons & Qt::MiddleButton) bits |= ui::kMiddleButton;
  return bits;
}

kit::Duration eventTime() {
  return std::chrono::duration_cast<kit::Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

class QtHost::Impl final : public QObject {
 public:
  class LightView;

  struct Record {
    ViewKind kind = ViewKind::none;
    const ui::RenderBox* box = nullptr;
    ui::HostViewPlacement placement;
    ui::EdgeInsets overflow{};        // a painted view's reach beyond its box
    bool paintsOpaque = false;        // a painted view that fills its box with an opaque colour
    ui::BorderRadius cornerRadius{};  // a container's rounded clip
    QPointer<QWidget> widget;
    LightView* light = nullptr;                // set for painted views and containers
    std::unique_ptr<QtTextInput> input;        // set for text inputs
    QGraphicsOpacityEffect* effect = nullptr;  // set for translucent containers
    // Where a move inside a container put the widget, applied at the end of the commit (by one scroll of
    // the container when its children moved together).
    std::optional<QRect> shiftedTo;
    bool showPending = false;  // made during the commit; shown once the container has scrolled
  };

  explicit Impl(QWidget& surface) : surface_(surface), surfaceAlive_(&surface) {
    static const bool factoryInstalled = (QAccessible::installFactory(semanticsAccessible), true);
    (void)factoryInstalled;
  }
  ~Impl() override;

  void attach(ui::UiRoot& root);
  void create(HostViewId id, const ui::RenderBox& box, const ui::HostViewPlacement& placement);
  void update(HostViewId id, const ui::RenderBox& box);
  void apply(Record& rec, const ui::RenderBox& box);
  void move(HostViewId id, const ui::HostViewPlacement& placement);
  void markOpaque(Record& rec);
  void destroy(HostViewId id);
  void endCommit();
  // Puts the widget of `rec` at its placement (grown by a decoration's shadows); true when the box moved
  // inside the widget or changed its size.
  bool place(Record& rec, const ui::HostViewPlacement& placement);
  // Moves the children of each container whose views moved: by one scroll of the container when most of
  // them moved by the same whole pixels (Qt then moves the kept pixels and paints only what it exposed).
  void applyShifts();
  // A scrolled container paints what lies below it, so that Qt may treat it as opaque and move its pixels
  // (not below a fading or rounded clip that cuts it, nor over a native input). Where what lies below
  // changes along the scroll's axis (an edge or a corner of a box, a text), the moved pixels are painted
  // again.
  struct Scroller {
    bool alongX = false, alongY = false;  // the axes of its last scroll
    QRegion varying;  // where what lies below changes along them, in the container's coordinates
  };
  void markScrollersOpaque();
  void markOpaqueScroller(QWidget& container, Scroller& along);
  bool paintsBelow(const QWidget& container, Scroller& along) const;
  // Walks the views below `container` (in its coordinates), painting them when `painter` is given; else
  // gathering where they change along the scroll's axes, false when one of them cannot be painted so.
  bool walkBelow(const QWidget& container, Scroller* along, QPainter* painter) const;
  bool walkTree(const QWidget& w, QPoint origin, const QRect& clip, const QRect& whole, Scroller* along,
                QPainter* painter) const;
  // Gives a container view its rounded clip.
  void clipChildren(Record& rec);

  QWidget* parentWidget(HostViewId parent) const;
  QWidget* widgetOf(HostViewId id) const;
  std::size_t liveCount() const { return views_.size(); }

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Input from a view or the surface, in `from`'s coordinates.
  bool pointer(QWidget* from, QMouseEvent* event);
  bool wheel(QWidget* from, QWheelEvent* event);
  bool key(QKeyEvent* event);
  // Whether kit's hit test at `surfacePoint` reaches the box of `id` (nothing lies above it there).
  bool reaches(HostViewId id, QPointF surfacePoint) const;
  void textEdited(HostViewId id, const ui::TextEditingValue& value);
  bool textSubmitted(HostViewId id);

  QWidget& surface_;
  QPointer<QWidget> surfaceAlive_;  // null once the surface is gone (its views went with it)
  ui::UiRoot* root_ = nullptr;
  std::unordered_map<HostViewId, Record> views_;
  std::unordered_map<const QObject*, HostViewId> inputWidgets_;  // text widgets (and their viewports)
  std::set<HostViewId> unordered_;            // parents whose children's stacking needs a check
  std::set<HostViewId> shifted_;              // containers whose children moved during the commit
  std::map<HostViewId, Scroller> scrollers_;  // containers that have scrolled
  std::vector<HostViewId> showPending_;
  Counts counts_;
  QtIconGlyphs icons_;
  QtTextRuns* texts_ = nullptr;
};

// A view that paints its box's own content, or a container of other views.
class QtHost::Impl::LightView final : public QWidget {
 public:
  LightView(Impl& host, ViewKind kind, const ui::RenderBox& box, QWidget* parent)
      : QWidget(parent), host_(host), kind_(kind), box_(&box) {
    setMouseTracking(true);
    setTakesPointer(kind == ViewKind::container);
    setFocusPolicy(Qt::NoFocus);
  }
  // Views that take the pointer pass it to kit, which hit tests; the others let it through to what lies
  // below. Containers and filled decorations (cards, buttons, a dialog's barrier) take it, so that a native
  // input under them gets no click of its own.
  void setTakesPointer(bool takes) {
    if (testAttribute(Qt::WA_TransparentForMouseEvents) == takes)
      setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
  }
  void setBox(const ui::RenderBox& box) {
    box_ = &box;
    image_ = QImage();
    imageBytes_ = nullptr;
  }
  ViewKind kind() const { return kind_; }
  QPointF fraction() const { return fraction_; }
  // Where what the view paints over `area` (in the widget's coordinates) changes along the axes: the edges
  // across them and the corners of its rectangles and rounded rectangles of one colour, and all of anything
  // else it draws.
  QRegion varyingParts(const QRectF& area, bool alongX, bool alongY) const {
    QRegion out;
    auto add = [&](const QRectF& part) {
      const QRectF in = part & area;
      if (!in.isEmpty()) out += in.toAlignedRect();
    };
    if (kind_ != ViewKind::painted || placed_ != box_->size()) {  // images; a box under a scaling transform
      add(QRectF(rect()));
      return out;
    }
    ui::RecordingCanvas canvas;
    box_->paintHostView(canvas, {fraction_.x(), fraction_.y()});
    using Kind = ui::CanvasCommand::Kind;
    for (const ui::CanvasCommand& c : canvas.commands()) {
      // A pixel more for the antialiased edges.
      const double g = (c.paint.style == ui::PaintStyle::stroke ? c.paint.strokeWidth / 2 : 0) + 1;
      const ui::Rect& r = c.deviceRect;
      const QRectF reach(QPointF(r.left - g, r.top - g), QPointF(r.right + g, r.bottom + g));
      if (!reach.intersects(area)) continue;
      const ui::Affine& t = c.transform;
      const bool rounded = c.kind == Kind::rrect || c.kind == Kind::clipRRect;
      if ((!rounded && c.kind != Kind::rect && c.kind != Kind::clipRect) || c.paint.gradient || t.a != 1 ||
          t.b != 0 || t.c != 0 || t.d != 1) {
        add(reach);
        continue;
      }
      const ui::BorderRadius& br = c.radius;
      const double k = rounded ? std::max({0.0, br.topLeft, br.topRight, br.bottomRight, br.bottomLeft}) : 0;
      const double l = r.left, tp = r.top, rt = r.right, b = r.bottom;
      // The corners, then the straight edges across each axis.
      for (const QPointF& corner :
           {QPointF(l, tp), QPointF(rt - k, tp), QPointF(l, b - k), QPointF(rt - k, b - k)})
        add(QRectF(corner - QPointF(g, g), QSizeF(k + 2 * g, k + 2 * g)));
      if (alongY) {
        add(QRectF(QPointF(l + k - g, tp - g), QPointF(rt - k + g, tp + g)));
        add(QRectF(QPointF(l + k - g, b - g), QPointF(rt - k + g, b + g)));
      }
      if (alongX) {
        add(QRectF(QPointF(l - g, tp + k - g), QPointF(l + g, b - k + g)));
        add(QRectF(QPointF(rt - g, tp + k - g), QPointF(rt + g, b - k + g)));
      }
    }
    return out;
  }
  // True when the box's place inside the widget changed.
  bool setFraction(QPointF f) {
    if (f == fraction_) return false;
    fraction_ = f;
    return true;
  }
  // The size the box takes on the surface: its own, scaled by the transforms above it.
  bool setPlacedSize(ui::Size size) {
    if (size == placed_) return false;
    placed_ = size;
    return true;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (kind_ == ViewKind::container) {
      if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter painter(this);
        host_.walkBelow(*this, nullptr, &painter);
      }
      return;
    }
    if (kind_ != ViewKind::painted && kind_ != ViewKind::image) return;
    QPainter painter(this);
    paintContent(painter);
  }
  void mousePressEvent(QMouseEvent* e) override { accept(e, host_.pointer(this, e)); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { accept(e, host_.pointer(this, e)); }
  void mouseMoveEvent(QMouseEvent* e) override { accept(e, host_.pointer(this, e)); }
  void mouseReleaseEvent(QMouseEvent* e) override { accept(e, host_.pointer(this, e)); }
  void wheelEvent(QWheelEvent* e) override { accept(e, host_.wheel(this, e)); }

 public:
  // Paints what the view shows, with `painter` at the widget's top left.
  void paintContent(QPainter& painter) {
    if (kind_ != ViewKind::painted && kind_ != ViewKind::image) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ui::Offset at{fraction_.x(), fraction_.y()};
    // A box under a scaling transform is drawn at its placed size, not its own.
    const ui::Size own = box_->size();
    if (own.width > 0 && own.height > 0 && placed_.width > 0 && placed_.height > 0 && placed_ != own) {
      painter.translate(at.dx, at.dy);
      painter.scale(placed_.width / own.width, placed_.height / own.height);
      at = {};
    }
    if (kind_ == ViewKind::image) {
      if (const auto* image = std::get_if<ui::ImageHostView>(&hostSpec())) paintImage(painter, *image, at);
      return;
    }
    QPainterCanvas canvas(painter, &host_.icons_, host_.texts_);
    box_->paintHostView(canvas, at);  // the box's own content: its children have views of their own
  }

 private:
  static void accept(QEvent* e, bool handled) { e->setAccepted(handled); }

  const ui::HostViewSpec& hostSpec() {
    spec_ = box_->hostViewSpec();
    return spec_;
  }

  void paintImage(QPainter& painter, const ui::ImageHostView& image, ui::Offset at) {
    if (imageBytes_ != image.bytes.data()) {
      imageBytes_ = image.bytes.data();
      // Oriented as the codec reported its size; Qt's allocation limit refuses oversized pictures.
      QByteArray data =
          QByteArray::fromRawData(image.bytes.data(), static_cast<qsizetype>(image.bytes.size()));
      QBuffer buffer(&data);
      QImageReader reader(&buffer);
      reader.setAutoTransform(true);
      image_ = reader.read();
    }
    if (image_.isNull()) return;
    const ui::Rect& r = image.imageRect;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(QRectF(at.dx, at.dy, box_->size().width, box_->size().height), Qt::IntersectClip);
    painter.drawImage(QRectF(r.left + at.dx, r.top + at.dy, r.width(), r.height()), image_);
  }

  Impl& host_;
  ViewKind kind_;
  const ui::RenderBox* box_;
  ui::HostViewSpec spec_;  // the box's description at the last paint
  QPointF fraction_;
  ui::Size placed_;
  const char* imageBytes_ = nullptr;
  QImage image_;
};

QtHost::Impl::~Impl() {
  if (surfaceAlive_) surface_.removeEventFilter(this);
  for (auto& [id, rec] : views_) {
    rec.input.reset();
    delete rec.widget.data();
  }
}

void QtHost::Impl::attach(ui::UiRoot& root) {
  root_ = &root;
  surface_.installEventFilter(this);
  surface_.setMouseTracking(true);
  surface_.setFocusPolicy(Qt::StrongFocus);
  surface_.setAttribute(Qt::WA_InputMethodEnabled, false);
  if (surface_.width() > 0 && surface_.height() > 0)
    root.setSurfaceSize({double(surface_.width()), double(surface_.height())});
}

QWidget* QtHost::Impl::parentWidget(HostViewId parent) const {
  if (parent == 0) return &surface_;
  auto it = views_.find(parent);
  return it != views_.end() && it->second.widget ? it->second.widget.data() : &surface_;
}

QWidget* QtHost::Impl::widgetOf(HostViewId id) const {
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second.widget.data();
}

void QtHost::Impl::create(HostViewId id, const ui::RenderBox& box, const ui::HostViewPlacement& placement) {
  if (!surfaceAlive_) return;
  const ui::HostViewSpec spec = box.hostViewSpec();
  const ViewKind kind = kindOf(spec);
  if (kind == ViewKind::none) return;
  Record& rec = views_[id];
  rec.kind = kind;
  rec.box = &box;
  rec.placement = placement;
  QWidget* parent = parentWidget(placement.parent);
  if (rec.kind == ViewKind::textInput) {
    rec.input =
        std::make_unique<QtTextInput>(isMultiLine(spec), parent, surface_,
                                      [this, id](const ui::TextEditingValue& v) { textEdited(id, v); });
    rec.widget = rec.input->widget();
    rec.input->widget()->installEventFilter(this);
    inputWidgets_[rec.input->widget()] = id;
    if (rec.input->pointerTarget() != rec.input->widget()) {
      rec.input->pointerTarget()->installEventFilter(this);
      inputWidgets_[rec.input->pointerTarget()] = id;
    }
  } else {
    rec.light = new LightView(*this, rec.kind, box, parent);
    rec.widget = rec.light;
    if (std::optional<QAccessible::Role> role = roleOf(spec))
      rec.light->setProperty(kRoleProperty, int(*role));
  }
  place(rec, placement);
  unordered_.insert(placement.parent);
  ++counts_.created;
  apply(rec, box);
  // In a container that may scroll in this commit, a new view shows after the scroll (which moves every
  // child); a text input at once, as it may take the keyboard.
  if (placement.parent != 0 && !rec.input) {
    rec.showPending = true;
    showPending_.push_back(id);
  } else {
    rec.widget->show();
  }
}

void QtHost::Impl::update(HostViewId id, const ui::RenderBox& box) {
  auto it = views_.find(id);
  if (it == views_.end() || !it->second.widget) return;
  Record& rec = it->second;
  const ui::HostViewSpec spec = box.hostViewSpec();
  if (kindOf(spec) != rec.kind || (rec.input && rec.input->multiLine() != isMultiLine(spec))) {
    // A single-line input became a multi-line one (or back), or the box needs another kind of view.
    ui::HostViewPlacement placement = rec.placement;
    destroy(id);
    create(id, box, placement);
    return;
  }
  ++counts_.updated;
  apply(rec, box);
}

void QtHost::Impl::apply(Record& rec, const ui::RenderBox& box) {
  rec.box = &box;
  QWidget* w = rec.widget;
  const ui::HostViewSpec spec = box.hostViewSpec();
  if (const ui::SemanticsProperties* s = box.semantics()) {
    if (rec.kind == ViewKind::semantics) {
      if (!w->property(kRoleProperty).isValid())
        w->setProperty(kRoleProperty,
                       static_cast<int>(s->button ? QAccessible::Button : QAccessible::StaticText));
      bool enabled = s->enabled.value_or(true);
      if (w->isEnabled() != enabled) w->setEnabled(enabled);
    }
    QString name = QString::fromStdString(s->identifier);
    if (w->objectName() != name) w->setObjectName(name);
    QString label = QString::fromStdString(s->label);
    if (w->accessibleName() != label) w->setAccessibleName(label);
    QString value = QString::fromStdString(s->value);
    if (rec.kind != ViewKind::textInput && w->accessibleDescription() != value)
      w->setAccessibleDescription(value);
  } else if (const auto* painted = std::get_if<ui::PaintedHostView>(&spec)) {
    // A painted view under ExcludeSemantics paints but names nothing.
    const std::string_view accessible =
        ui::semanticsExcluded(box) ? std::string_view() : painted->accessibleName;
    QString name = QString::fromUtf8(accessible.data(), qsizetype(accessible.size()));
    if (w->accessibleName() != name) w->setAccessibleName(name);
  }
  if (rec.input) {
    if (const auto* input = std::get_if<ui::TextInputHostView>(&spec); input && input->box)
      rec.input->apply(*input->box);
    return;
  }
  rec.light->setBox(box);
  if (const auto* painted = std::get_if<ui::PaintedHostView>(&spec)) {
    rec.light->setTakesPointer(painted->takesPointer);
    if (rec.overflow != painted->overflow) {
      rec.overflow = painted->overflow;
      place(rec, rec.placement);
    }
    rec.paintsOpaque = painted->opaque;
    markOpaque(rec);
  }
  if (const auto* container = std::get_if<ui::ContainerHostView>(&spec)) {
    rec.cornerRadius = container->cornerRadius;
    clipChildren(rec);
    const double opacity = container->opacity;
    if (opacity < 1) {
      if (!rec.effect) {
        rec.effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(rec.effect);
      }
      rec.effect->setOpacity(opacity);
    }
  }
  w->update();
}

bool QtHost::Impl::place(Record& rec, const ui::HostViewPlacement& placement) {
  ui::Rect r = placement.rect;
  const ui::EdgeInsets& grow = rec.overflow;
  PixelRect px =
      toPixels({r.left - grow.left, r.top - grow.top, r.right + grow.right, r.bottom + grow.bottom});
  if (rec.shiftedTo)
    rec.shiftedTo = px.rect;
  else if (rec.widget->geometry() != px.rect)
    rec.widget->setGeometry(px.rect);
  if (!rec.light) return false;
  const bool resized = rec.light->setPlacedSize({r.width(), r.height()});
  return rec.light->setFraction(px.fraction + QPointF(grow.left, grow.top)) || resized;
}

void QtHost::Impl::clipChildren(Record& rec) {
  const ui::BorderRadius& radius = rec.cornerRadius;
  if (radius.isZero()) {
    if (!rec.widget->mask().isEmpty()) rec.widget->clearMask();
  } else {
    rec.widget->setMask(roundedRegion(rec.widget->size(), radius));
  }
}

void QtHost::Impl::move(HostViewId id, const ui::HostViewPlacement& placement) {
  auto it = views_.find(id);
  if (it == views_.end() || !it->second.widget) return;
  Record& rec = it->second;
  ++counts_.moved;
  if (placement.parent != 0 && placement.parent == rec.placement.parent) {
    // Moved within its container at the same size and the same place inside its pixels: left for
    // applyShifts, which may scroll the container instead.
    const ui::Rect& r = placement.rect;
    const ui::EdgeInsets& grow = rec.overflow;
    PixelRect px =
        toPixels({r.left - grow.left, r.top - grow.top, r.right + grow.right, r.bottom + grow.bottom});
    const bool sameSize =
        r.width() == rec.placement.rect.width() && r.height() == rec.placement.rect.height();
    if (sameSize && px.rect.size() == rec.widget->size() &&
        (!rec.light || rec.light->fraction() == px.fraction + QPointF(grow.left, grow.top))) {
      if (placement.after != rec.placement.after) unordered_.insert(placement.parent);
      rec.shiftedTo = px.rect;
      shifted_.insert(placement.parent);
      rec.placement = placement;
      return;
    }
  }
  rec.shiftedTo.reset();
  if (placement.parent != rec.placement.parent) {
    rec.widget->setParent(parentWidget(placement.parent));
    rec.widget->show();
    unordered_.insert(placement.parent);
  } else if (placement.after != rec.placement.after) {
    unordered_.insert(placement.parent);
  }
  bool resized = placement.rect.width() != rec.placement.rect.width() ||
                 placement.rect.height() != rec.placement.rect.height();
  bool shifted = place(rec, placement);
  if (resized && rec.kind == ViewKind::container) clipChildren(rec);
  if (rec.light && (shifted || resized)) rec.light->update();
  rec.placement = placement;
  if (rec.light) markOpaque(rec);
}

// A view that paints every pixel of its widget opaque lets Qt leave out what lies below it (the window's
// background, the views under it). Only for views straight on the surface, whose box lies on whole
// device pixels: below a fading container, or at a blended edge, what lies below still shows.
void QtHost::Impl::markOpaque(Record& rec) {
  const ui::Rect& r = rec.placement.rect;
  auto whole = [](double v) { return v == std::floor(v); };
  const qreal ratio = surface_.devicePixelRatioF();
  const bool opaque = rec.paintsOpaque && rec.kind == ViewKind::painted && rec.placement.parent == 0 &&
                      rec.overflow == ui::EdgeInsets{} && whole(ratio) && whole(r.left) && whole(r.top) &&
                      whole(r.right) && whole(r.bottom);
  if (rec.light->testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
    rec.light->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void QtHost::Impl::destroy(HostViewId id) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  Record rec = std::move(it->second);
  views_.erase(it);
  ++counts_.destroyed;
  if (!surfaceAlive_) return;
  if (rec.input) {
    inputWidgets_.erase(rec.input->widget());
    inputWidgets_.erase(rec.input->pointerTarget());
    if (rec.widget && (rec.widget->hasFocus() || surface_.focusWidget() == rec.widget))
      surface_.setFocus(Qt::OtherFocusReason);
  }
  if (rec.widget) {
    rec.widget->removeEventFilter(this);
    rec.widget->hide();
    rec.widget->setObjectName({});  // a view on its way out is no longer found by name
    // Later: the widget may be the one whose event is being delivered.
    rec.widget->deleteLater();
  }
}

void QtHost::Impl::endCommit() {
  if (!surfaceAlive_) return;
  applyShifts();
  // Restacks the children of the parents that got, lost or reordered views, to kit's paint order.
  for (HostViewId parent : unordered_) {
    QWidget* pw = parentWidget(parent);
    std::unordered_map<HostViewId, HostViewId> above;  // after -> the view stacked right above it
    std::size_t count = 0;
    for (const auto& [id, rec] : views_) {
      if (rec.placement.parent != parent || !rec.widget) continue;
      above[rec.placement.after] = id;
      ++count;
    }
    std::vector<QWidget*> wanted;
    HostViewId cur = 0;
    for (auto next = above.find(cur); next != above.end() && wanted.size() < count; next = above.find(cur)) {
      cur = next->second;
      wanted.push_back(views_[cur].widget);
    }
    std::vector<QWidget*> current;
    std::set<QWidget*> wantedSet(wanted.begin(), wanted.end());
    for (QObject* o : pw->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && wantedSet.count(w)) current.push_back(w);
    }
    std::size_t same = 0;
    while (same < wanted.size() && same < current.size() && wanted[same] == current[same]) ++same;
    for (std::size_t i = same; i < wanted.size(); ++i) wanted[i]->raise();
  }
  unordered_.clear();
  // A text input that keeps the keyboard while something (a dialog's barrier) covers the part of it on
  // screen gives it up; one scrolled out of sight keeps it, as the user may scroll back to it.
  QWidget* focus = surface_.focusWidget();
  auto in = focus ? inputWidgets_.find(focus) : inputWidgets_.end();
  if (in != inputWidgets_.end()) {
    QRect shown = focus->visibleRegion().boundingRect();
    if (!shown.isEmpty()) {
      QPointF centre = focus->mapTo(&surface_, QRectF(shown).center());
      if (!reaches(in->second, centre)) surface_.setFocus(Qt::OtherFocusReason);
    }
  }
}

void QtHost::Impl::applyShifts() {
  markScrollersOpaque();
  for (HostViewId parent : shifted_) {
    auto found = views_.find(parent);
    QWidget* container = found != views_.end() && found->second.kind == ViewKind::container
                             ? found->second.widget.data()
                             : nullptr;
    std::vector<Record*> children;
    std::map<std::pair<int, int>, std::size_t> votes;
    for (auto& [id, rec] : views_) {
      if (rec.placement.parent != parent || !rec.widget) continue;
      children.push_back(&rec);
      if (rec.shiftedTo && !rec.showPending && rec.shiftedTo->size() == rec.widget->size()) {
        const QPoint d = rec.shiftedTo->topLeft() - rec.widget->pos();
        if (!d.isNull()) ++votes[{d.x(), d.y()}];
      }
    }
    QPoint by;
    std::size_t most = 0;
    for (const auto& [d, n] : votes) {
      if (n > most) {
        most = n;
        by = QPoint(d.first, d.second);
      }
    }
    // Where each child belongs, taken before a scroll moves them all.
    std::vector<QRect> wanted;
    wanted.reserve(children.size());
    std::size_t settled = 0;  // children already shown, which a scroll moves
    for (const Record* rec : children) {
      wanted.push_back(rec->shiftedTo ? *rec->shiftedTo : rec->widget->geometry());
      if (!rec->showPending) ++settled;
    }
    // Only a move of every shown child by the same step is a scroll; a layout change that moves some of
    // them (a section growing above the others) moves those children alone.
    if (container && most >= 2 && most == settled) {
      Scroller& along = scrollers_[parent];
      if (along.alongX != (by.x() != 0) || along.alongY != (by.y() != 0)) {
        along = {.alongX = by.x() != 0, .alongY = by.y() != 0};
        markOpaqueScroller(*container, along);
      }
      // The scroll moves every child: one not yet shown starts where the scroll takes it to its place.
      for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->showPending) children[i]->widget->setGeometry(wanted[i].translated(-by));
      container->scroll(by.x(), by.y());
      // The moved pixels that crossed a change of what lies below.
      QRegion crossed;
      for (const QRect& v : along.varying) crossed += v.united(v.translated(by));
      crossed &= container->rect();
      if (!crossed.isEmpty()) container->update(crossed);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
      Record& rec = *children[i];
      rec.shiftedTo.reset();
      if (rec.widget->geometry() != wanted[i]) rec.widget->setGeometry(wanted[i]);
    }
  }
  shifted_.clear();
  for (HostViewId id : showPending_) {
    auto it = views_.find(id);
    if (it == views_.end() || !it->second.showPending || !it->second.widget) continue;
    it->second.showPending = false;
    it->second.widget->show();
  }
  showPending_.clear();
  markScrollersOpaque();
}

void QtHost::Impl::markScrollersOpaque() {
  for (auto it = scrollers_.begin(); it != scrollers_.end();) {
    auto found = views_.find(it->first);
    if (found == views_.end() || !found->second.widget || found->second.kind != ViewKind::container) {
      it = scrollers_.erase(it);
      continue;
    }
    markOpaqueScroller(*found->second.widget, it->second);
    ++it;
  }
}

void QtHost::Impl::markOpaqueScroller(QWidget& container, Scroller& along) {
  const bool opaque = paintsBelow(container, along);
  if (container.testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
    container.setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

bool QtHost::Impl::paintsBelow(const QWidget& container, Scroller& along) const {
  along.varying = QRegion();
  const qreal ratio = surface_.devicePixelRatioF();
  if (ratio != std::floor(ratio) || container.graphicsEffect() || !container.mask().isEmpty()) return false;
  // Above it, no fading; a rounded clip only where the container lies wholly inside it.
  for (const QWidget* a = container.parentWidget(); a != &surface_; a = a->parentWidget()) {
    if (!a || a->graphicsEffect()) return false;
    if (!a->mask().isEmpty() &&
        !(QRegion(QRect(container.mapTo(a, QPoint()), container.size())) - a->mask()).isEmpty())
      return false;
  }
  return walkBelow(container, &along, nullptr);
}

bool QtHost::Impl::walkBelow(const QWidget& container, Scroller* along, QPainter* painter) const {
  const QPoint surfaceOrigin = -container.mapTo(&surface_, QPoint());
  const QRect clip = container.rect();
  if (painter) painter->fillRect(clip, surface_.palette().brush(QPalette::Window));
  std::vector<const QWidget*> path;  // the container and the views it lies in, up to the surface
  for (const QWidget* w = &container; w && w != &surface_; w = w->parentWidget()) path.push_back(w);
  for (auto on = path.rbegin(); on != path.rend(); ++on) {
    const QWidget* parent = (*on)->parentWidget();
    const QPoint origin =
        surfaceOrigin + (parent == &surface_ ? QPoint() : parent->mapTo(&surface_, QPoint()));
    for (const QObject* o : parent->children()) {
      if (o == *on) break;  // the views stacked below the path's view
      const auto* w = qobject_cast<const QWidget*>(o);
      if (w && !walkTree(*w, origin + w->pos(), clip, clip, along, painter)) return false;
    }
  }
  return true;
}

bool QtHost::Impl::walkTree(const QWidget& w, QPoint origin, const QRect& clip, const QRect& whole,
                            Scroller* along, QPainter* painter) const {
  if (w.isHidden()) return true;
  const QRect r = QRect(origin, w.size()) & clip;
  if (r.isEmpty()) return true;
  const auto* view = dynamic_cast<const LightView*>(&w);
  if (!view) return false;  // a native input
  if (view->kind() == ViewKind::container) {
    if (w.graphicsEffect() || !w.mask().isEmpty()) return false;
    for (const QObject* o : w.children()) {
      const auto* child = qobject_cast<const QWidget*>(o);
      if (child && !walkTree(*child, origin + child->pos(), r, whole, along, painter)) return false;
    }
    return true;
  }
  if (view->kind() != ViewKind::painted && view->kind() != ViewKind::image) return true;  // paints nothing
  if (!painter) {
    if (!along) return false;
    // A clip that cuts the view inside the container changes it along the axes all over.
    const bool cut = (along->alongY && (clip.top() > whole.top() || clip.bottom() < whole.bottom())) ||
                     (along->alongX && (clip.left() > whole.left() || clip.right() < whole.right()));
    along->varying +=
        cut ? QRegion(r)
            : view->varyingParts(QRectF(whole.translated(-origin)), along->alongX, along->alongY)
                  .translated(origin);
    return true;
  }
  painter->save();
  painter->translate(origin);
  painter->setClipRect(r.translated(-origin));
  const_cast<LightView*>(view)->paintContent(*painter);
  painter->restore();
  return true;
}

bool QtHost::Impl::reaches(HostViewId id, QPointF surfacePoint) const {
  if (!root_) return false;
  const ui::RenderBox* box = root_->boxOfView(id);
  if (!box) return false;
  ui::HitTestResult hit = root_->hitTest({surfacePoint.x(), surfacePoint.y()});
  for (const ui::HitTestEntry& e : hit.path()) {
    if (e.box == box) return true;
  }
  return false;
}

bool QtHost::Impl::pointer(QWidget* from, QMouseEvent* event) {
  if (!root_) return false;
  QPointF at = from == &surface_ ? event->position() : from->mapTo(&surface_, event->position());
  ui::PointerEvent e;
  e.position = {at.x(), at.y()};
  e.timestamp = eventTime();
  e.device = ui::PointerDevice::mouse;
  // The mouse is one pointer: its first button down starts it, its last one up ends it, and the buttons
  // pressed or released between only change what it holds.
  const int held = kitButtons(event->buttons()), changed = kitButtons(event->button());
  e.buttons = held;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (event->button() == Qt::BackButton) {
        ui::pageBack(*root_);
        return true;
      }
      if (!changed) return false;
      e.kind = held == changed ? ui::PointerEventKind::down : ui::PointerEventKind::move;
      break;
    case QEvent::MouseButtonRelease:
      if (!changed) return false;
      e.kind = held ? ui::PointerEventKind::move : ui::PointerEventKind::up;
      break;
    case QEvent::MouseMove:
      e.kind = held ? ui::PointerEventKind::move : ui::PointerEventKind::hover;
      break;
    default:
      return false;
  }
  root_->dispatchPointer(e);
  return true;
}

bool QtHost::Impl::wheel(QWidget* from, QWheelEvent* event) {
  if (!root_) return false;
  QPointF at = from == &surface_ ? event->position() : from->mapTo(&surface_, event->position());
  // Pixels when the device gives them, else 48 pixels per wheel notch; kit's positive delta scrolls down.
  QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                : QPointF(event->angleDelta()) / 120.0 * 48.0;
  if (event->modifiers() & Qt::ShiftModifier && delta.x() == 0) delta = QPointF(delta.y(), 0);
  ui::PointerEvent e;
  e.kind = ui::PointerEventKind::scroll;
  e.position = {at.x(), at.y()};
  e.scrollDelta = {-delta.x(), -delta.y()};
  e.buttons = 0;
  e.timestamp = eventTime();
  root_->dispatchPointer(e);
  return true;
}

bool QtHost::Impl::key(QKeyEvent* event) {
  if (!root_) return false;
  std::optional<ui::LogicalKey> k = logicalKey(event->key(), event->modifiers());
  if (!k) return false;
  ui::KeyEvent e;
  e.key = *k;
  e.shift = event->modifiers() & Qt::ShiftModifier || event->key() == Qt::Key_Backtab;
  e.control = event->modifiers() & Qt::ControlModifier;
  e.repeat = event->isAutoRepeat();
  return ui::sendKeyEvent(*root_, e);
}

void QtHost::Impl::textEdited(HostViewId id, const ui::TextEditingValue& value) {
  if (root_) root_->hostTextInput(id, value);
}

bool QtHost::Impl::textSubmitted(HostViewId id) {
  return root_ && root_->hostTextSubmit(id);
}

bool QtHost::Impl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &surface_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return pointer(&surface_, static_cast<QMouseEvent*>(event));
      case QEvent::Wheel:
        return wheel(&surface_, static_cast<QWheelEvent*>(event));
      case QEvent::KeyPress:
        return key(static_cast<QKeyEvent*>(event));
      case QEvent::Leave:
        if (root_) root_->dispatchMouseExit();
        return false;
      case QEvent::Resize:
        if (root_ && surface_.width() > 0 && surface_.height() > 0)
          root_->setSurfaceSize({double(surface_.width()), double(surface_.height())});
        return false;
      default:
        return false;
    }
  }
  auto in = inputWidgets_.find(watched);
  if (in == inputWidgets_.end()) return false;
  HostViewId id = in->second;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      QPointF at = widget->mapTo(&surface_, me->position());
      // kit decides what was hit: a press on an input that something covers goes to what covers it only.
      bool covered = event->type() != QEvent::MouseMove && !reaches(id, at);
      pointer(widget, me);
      return covered;
    }
    case QEvent::Wheel:
      wheel(widget, static_cast<QWheelEvent*>(event));
      return true;
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      bool singleLine = qobject_cast<QLineEdit*>(widget) != nullptr;
      switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (!singleLine) return false;
          if (!textSubmitted(id)) key(ke);
          return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
          key(ke);
          return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
          return singleLine && key(ke);
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

QtHost::QtHost(QWidget& surface, QtTextRuns* texts) : impl_(std::make_unique<Impl>(surface)) {
  impl_->texts_ = texts;
}
QtHost::~QtHost() = default;

void QtHost::attach(ui::UiRoot& root) {
  impl_->attach(root);
}
void QtHost::beginCommit() {}
void QtHost::createView(ui::HostViewId id, const ui::RenderBox& box, const ui::HostViewPlacement& placement) {
  impl_->create(id, box, placement);
}
void QtHost::updateView(ui::HostViewId id, const ui::RenderBox& box) {
  impl_->update(id, box);
}
void QtHost::moveView(ui::HostViewId id, const ui::HostViewPlacement& placement) {
  impl_->move(id, placement);
}
void QtHost::destroyView(ui::HostViewId id) {
  impl_->destroy(id);
}
void QtHost::endCommit() {
  impl_->endCommit();
}
QWidget& QtHost::surface() const {
  return impl_->surface_;
}
QWidget* QtHost::viewWidget(ui::HostViewId id) const {
  return impl_->widgetOf(id);
}
std::size_t QtHost::liveViewCount() const {
  return impl_->liveCount();
}
const QtHost::Counts& QtHost::counts() const {
  return impl_->counts_;
}
void QtHost::resetCounts() {
  impl_->counts_ = {};
}

}  // namespace kit::qt
