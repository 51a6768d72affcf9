// EditableText and its box.
#include "kit/ui/editable_text.h"

#include "kit/paint/canvas.h"
#include "kit/paint/text_measurer.h"
#include "kit/text/utf8.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/semantics.h"
#include "kit/ui/state.h"

namespace kit::ui {

namespace {

// Shows a controller's text and takes the host's edits back into it. A controller change makes the
// state rebuild, which works out the string to show and passes it through the leaf widget to the
// render box. An edit from the host goes the other way: through the formatters into the
// controller, whose listener starts that same rebuild. The box therefore keeps the shown string
// apart from the controller's text.
class EditableLeaf final : public LeafRenderWidget {
 public:
  EditableLeaf(std::shared_ptr<TextEditingController> c, EditableTextOptions o, std::string shown)
      : controller(std::move(c)), options(std::move(o)), shown(std::move(shown)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override {
    auto b = std::make_unique<RenderEditableText>(controller, options);
    // The constructor does not take the shown string, so set supplies it.
    b->set(controller, options, shown);
    return b;
  }
  void updateRenderBox(BuildContext&, RenderBox& box) const override {
    static_cast<RenderEditableText&>(box).set(controller, options, shown);
  }
  const std::shared_ptr<TextEditingController> controller;
  const EditableTextOptions options;
  const std::string shown;
};

class EditableTextState final : public State<EditableText> {
  void initState() override { listen(); }
  void didUpdateWidget(const EditableText& old) override {
    if (old.controller != widget().controller) {
      // Must come before listen, which overwrites the id needed to remove the old listener.
      old.controller->removeListener(listener_);
      listen();
    }
  }
  // The listener captures this state, so it must not stay on a controller that may outlive it.
  void dispose() override { widget().controller->removeListener(listener_); }
  WidgetPtr build(BuildContext&) override {
    const std::string& text = widget().controller->text();
    // One bullet per code point: a byte count would show how many bytes a non-ASCII secret has.
    std::string shown;
    // For "Cześć" this shows 5 bullets, though the text takes 7 bytes in UTF-8.
    if (widget().options.obscure) {
      for (std::size_t i = 0, n = text::codePointLength(text); i < n; ++i) shown += "\u2022";
    } else {
      shown = text;
    }
    return make<EditableLeaf>(widget().controller, widget().options, std::move(shown));
  }
  void listen() {
    listener_ = widget().controller->addListener([this] { setState(); });
  }
  TextEditingController::ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> EditableText::createState() const {
  return std::make_unique<EditableTextState>();
}

RenderEditableText::RenderEditableText(std::shared_ptr<TextEditingController> c, EditableTextOptions o)
    : controller_(std::move(c)), options_(std::move(o)) {}

void RenderEditableText::set(std::shared_ptr<TextEditingController> c, EditableTextOptions o,
                             std::string shown) {
  // Compared before the moves below replace the old values.
  bool layoutChanged = !(o.style == options_.style) || o.maxLines != options_.maxLines || shown != shown_;
  controller_ = std::move(c);
  options_ = std::move(o);
  shown_ = std::move(shown);
  // The cached semantics hold the old text and options; the next semantics() call builds them
  // again.
  semantics_.reset();
  if (layoutChanged) markNeedsLayout();
  markNeedsHostUpdate();
}

bool RenderEditableText::handleHostTextInput(const TextEditingValue& value) {
  if (!acceptsInput()) return false;
  // Kept to tell whether the text really changed. With "12" in a digits-only input, typing "a"
  // sends "12a" and the formatters keep "12": the host is told to update, and onChanged stays
  // silent.
  TextEditingValue before = controller_->value();
  TextEditingValue kept = applyFormatters(options_.inputFormatters, before, value);
  // The host shows the edit as typed; when the formatters kept something else, it must show that.
  if (!(kept == value)) markNeedsHostUpdate();
  controller_->setValue(std::move(kept));
  if (controller_->text() != before.text && options_.onChanged) options_.onChanged(controller_->text());
  return true;
}

void RenderEditableText::submit() {
  if (acceptsInput() && options_.onSubmitted) options_.onSubmitted(controller_->text());
}

// True means that the input took the key, even when no onSubmitted is set.
bool RenderEditableText::handleHostTextSubmit() {
  if (!acceptsInput()) return false;
  submit();
  return true;
}

void RenderEditableText::performLayout() {
  TextMeasurer& m = textMeasurer();
  const BoxConstraints& c = constraints();
  TextLayout l = m.layout(shown_, options_.style, c.maxWidth, options_.maxLines, false);
  // A single-line input is one line high whatever the layout returns. Otherwise the height follows
  // the text: 3 lines of height 20 give 60, and an empty text still gets one line.
  double lines = std::max<double>(1, static_cast<double>(options_.maxLines == 1 ? 1 : l.lines.size()));
  double width = c.hasBoundedWidth() ? c.maxWidth : l.size.width;
  setSize(c.constrain({width, lines * l.lineHeight}));
}

void RenderEditableText::paint(Canvas& canvas, Offset offset) const {
  // Draws the shown string and not the controller's text, so an obscured input paints bullets.
  canvas.drawText(shown_, offset, options_.style);
}

const SemanticsProperties* RenderEditableText::semantics() const {
  if (!semantics_) {
    auto s = std::make_unique<SemanticsProperties>();
    s->identifier = options_.semanticsIdentifier;
    // An obscured text is left out here, as semantics would otherwise expose what the bullets
    // hide.
    s->value = options_.obscure ? std::string() : controller_->text();
    s->enabled = options_.enabled;
    s->textField = true;
    semantics_ = std::move(s);
  }
  return semantics_.get();
}

}  // namespace kit::ui
