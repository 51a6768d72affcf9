// Text fields, text form fields and the shared input frame.
#include "kit/ui/material/text_field.h"

#include <algorithm>

#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

// Builds text fields in layers: TextFormFieldState adds validation, saving and form registration
// and builds a TextField, TextFieldState turns the options into an EditableText, and inputFrame
// draws the decoration around it. The text lives in a shared controller and the focus in a shared
// node; TextFieldState listens to both and rebuilds, so border, hint and counter are derived anew
// in each build. In a form field an edit passes through a wrapped onChanged, which may validate
// before it calls the user's callback and tells the form. inputFrame keeps no state and relies on
// what its InputFrameState says.
WidgetPtr inputFrame(BuildContext& context, const InputDecoration& d, const InputFrameState& st,
                     WidgetPtr input) {
  const ThemeData& theme = Theme::of(context);
  const ColorScheme& s = theme.colorScheme;
  const InputDecorationTheme& it = theme.inputDecorationTheme;
  bool error = d.errorText.has_value();
  // The order matters: disabled wins over error, and error over focus. A disabled field with an
  // error thus has the disabled border but still shows its message below.
  BorderSide border = !st.enabled  ? it.disabledBorder
                      : error      ? it.errorBorder
                      : st.focused ? it.focusedBorder
                                   : it.enabledBorder;
  // A focused field with an error keeps the error colour and takes the focused width, so the focus
  // can still be seen.
  if (error && st.focused) border.width = it.focusedBorder.width;
  bool filled = d.filled.value_or(it.filled);
  std::optional<Color> fill;
  // Without `filled` a given fillColor has no effect and the box gets no fill.
  if (filled) fill = d.fillColor ? d.fillColor : it.fillColor;

  WidgetList row;
  Color iconColor = error ? s.error : s.onSurfaceVariant;
  if (!d.prefixIcon.empty()) {
    row.push_back(make<Icon>(d.prefixIcon, IconOptions{.color = iconColor}));
    row.push_back(SizedBox::ofWidth(12));
  }
  WidgetList middle;
  if (!d.labelText.empty()) {
    TextStyle label = it.labelStyle.value_or(theme.textTheme.bodySmall);
    // Same precedence as the border. The alpha is the one TextFieldState::build gives the text of
    // a disabled field, so label and value fade alike; change both together.
    label.color = !st.enabled  ? s.onSurface.withAlpha(0x61)
                  : error      ? s.error
                  : st.focused ? s.primary
                               : s.onSurfaceVariant;
    middle.push_back(make<Text>(d.labelText, TextOptions{.style = label, .maxLines = 1, .ellipsis = true}));
  }
  WidgetList line;
  TextStyle affix = theme.textTheme.bodyLarge;
  affix.color = s.onSurfaceVariant;
  // Prefix and suffix texts keep a small gap to the value, so "PLN" and "1 250,00" read apart.
  constexpr double affixGap = 4;
  if (!d.prefixText.empty()) {
    line.push_back(make<Text>(d.prefixText, TextOptions{.style = affix}));
    line.push_back(SizedBox::ofWidth(affixGap));
  }
  WidgetList layers;
  // The hint is in the tree only while the value is empty. A hintMaxLines of zero or less counts
  // as one line.
  if (st.empty && !d.hintText.empty()) {
    TextStyle hint = it.hintStyle.value_or(theme.textTheme.bodyLarge);
    hint.color = s.onSurfaceVariant;
    layers.push_back(make<Text>(
        d.hintText, TextOptions{.style = hint, .maxLines = std::max(1, d.hintMaxLines), .ellipsis = true}));
  }
  layers.push_back(std::move(input));
  // The input takes the width the prefix and suffix texts leave, which keeps the suffix at the far
  // end of the line.
  line.push_back(make<Expanded>(make<Stack>(std::move(layers))));
  if (!d.suffixText.empty()) {
    line.push_back(SizedBox::ofWidth(affixGap));
    line.push_back(make<Text>(d.suffixText, TextOptions{.style = affix}));
  }
  middle.push_back(make<Row>(std::move(line)));
  row.push_back(make<Expanded>(make<Column>(
      std::move(middle),
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min})));
  if (d.suffixIcon) row.push_back(d.suffixIcon);

  // A dense field uses the theme's left padding on both sides and replaces the vertical padding.
  EdgeInsets pad = d.isDense ? EdgeInsets::symmetric(it.contentPadding.left, 8) : it.contentPadding;
  WidgetList column{make<Container>(
      ContainerOptions{
          .padding = pad,
          .decoration = BoxDecoration{.color = fill, .border = border, .borderRadius = it.borderRadius}},
      make<Row>(std::move(row)))};
  // An error takes the place of the helper text. What counts is that errorText is set: an empty
  // string still gives the error colours and an empty line below.
  const std::string* below = error ? &*d.errorText : d.helperText.empty() ? nullptr : &d.helperText;
  // The caller's counterText goes before the computed counter, and an empty one hides it: with
  // "3/10" computed and "" given, no counter is drawn.
  std::optional<std::string> counter = d.counterText ? d.counterText : st.counter;
  if (counter && counter->empty()) counter.reset();
  if (below || counter) {
    TextStyle help = error ? it.errorStyle.value_or(theme.textTheme.bodySmall)
                           : it.helperStyle.value_or(theme.textTheme.bodySmall);
    help.color = error ? s.error : s.onSurfaceVariant;
    WidgetList foot;
    TextOptions belowOptions{.style = help};
    // Applies to errors alone; a helper text is not limited, and neither is an error when
    // errorMaxLines is 0.
    if (error && d.errorMaxLines > 0) {
      belowOptions.maxLines = d.errorMaxLines;
      belowOptions.ellipsis = true;
    }
    // With a counter but no text below, the empty box fills the row and so pushes the counter to
    // its end.
    foot.push_back(make<Expanded>(below ? WidgetPtr(make<Text>(*below, std::move(belowOptions)))
                                        : WidgetPtr(SizedBox::shrink())));
    if (counter) {
      TextStyle c = theme.textTheme.bodySmall;
      // Follows counterError and not the field's error, so a field that failed validation can
      // still have a counter in the normal colour.
      c.color = st.counterError ? s.error : s.onSurfaceVariant;
      foot.push_back(make<Text>(*counter, TextOptions{.style = c}));
    }
    column.push_back(make<Padding>(EdgeInsets::only(16, 4, 16, 0), make<Row>(std::move(foot))));
  }
  return make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                     .mainAxisSize = MainAxisSize::min});
}

namespace {

// After initState both controller_ and focus_ are set, to the widget's own options or to objects
// made here. The rest of the class uses them without null checks.
class TextFieldState final : public State<TextField> {
  void initState() override {
    takeController();
    takeFocusNode();
  }
  void didUpdateWidget(const TextField& old) override {
    // Compares the options and not controller_: while both widgets leave the controller unset, the
    // one made here stays, and its text survives a rebuild of the parent. The listener has to come
    // off before takeController overwrites controller_ and listener_, or the old controller would
    // go on calling this state.
    if (old.options.controller != widget().options.controller) {
      controller_->removeListener(listener_);
      takeController();
    }
    if (old.options.focusNode != widget().options.focusNode) {
      focus_->removeListener(focusListener_);
      takeFocusNode();
    }
  }
  // A controller or node passed in by the caller can outlive this state, and its listener captures
  // `this`, so both have to be removed here.
  void dispose() override {
    controller_->removeListener(listener_);
    focus_->removeListener(focusListener_);
  }

  void takeController() {
    controller_ =
        widget().options.controller ? widget().options.controller : std::make_shared<TextEditingController>();
    // Rebuilds on a change of the controller, however it came about, because the hint and the
    // counter are computed from the text in build.
    listener_ = controller_->addListener([this] { setState(); });
  }
  void takeFocusNode() {
    focus_ = widget().options.focusNode ? widget().options.focusNode : std::make_shared<FocusNode>();
    // Runs on focus changes: the field is brought into view, and the rebuild picks up the new
    // border and label colours.
    focusListener_ = focus_->addListener([this] {
      scrollIntoViewOnFocus(context(), *focus_);
      setState();
    });
  }

  WidgetPtr build(BuildContext& context) override {
    const TextFieldOptions& o = widget().options;
    const ThemeData& theme = Theme::of(context);
    TextStyle style = o.style.value_or(theme.textTheme.bodyLarge);
    if (!o.enabled) style.color = theme.colorScheme.onSurface.withAlpha(0x61);
    // A maxLines of 0 means unlimited and so counts as several lines. A multiline keyboard alone
    // also makes the field multi, though its maxLines is passed on unchanged.
    bool multi = o.maxLines != 1 || o.keyboardType == TextInputType::multiline;
    std::vector<TextInputFormatter> rules = o.inputFormatters;
    // Added behind the caller's formatters. The rule exists only when the limit is enforced; the
    // counter below is shown either way.
    if (o.maxLength && o.maxLengthEnforced) rules.push_back(formatters::lengthLimit(*o.maxLength));
    // A plain text keyboard becomes multiline in a field of several lines, while a special one
    // such as e-mail is kept. The callbacks look up widget().options when they run, so they use
    // the widget of that moment and not the one this build saw.
    EditableTextOptions e{.style = style,
                          .keyboardType = multi && o.keyboardType == TextInputType::text
                                              ? TextInputType::multiline
                                              : o.keyboardType,
                          .inputFormatters = std::move(rules),
                          .onChanged =
                              [this](const std::string& text) {
                                if (widget().options.onChanged) widget().options.onChanged(text);
                              },
                          .onSubmitted =
                              [this](const std::string& text) {
                                const TextFieldOptions& opts = widget().options;
                                if (opts.onSubmitted) opts.onSubmitted(text);
                                // Focus moves on after onSubmitted has run. The other actions have
                                // no effect of their own here.
                                if (opts.textInputAction == TextInputAction::next) {
                                  if (FocusManager* m = FocusManager::of(this->context())) m->nextFocus();
                                }
                              },
                          .enabled = o.enabled,
                          .readOnly = o.readOnly,
                          .obscure = o.obscureText,
                          .maxLines = multi ? o.maxLines : 1,
                          .semanticsIdentifier = o.semanticsIdentifier,
                          .focused = focus_->hasFocus()};
    WidgetPtr input = make<EditableText>(controller_, std::move(e));
    // Reserves room for minLines before there is text to fill them: font size 16 without a line
    // height and minLines 3 give 16 * 1.25 * 3 = 60. A single-line field ignores minLines.
    if (multi && o.minLines > 1) {
      double line = style.fontSize * style.height.value_or(1.25);
      input = make<ConstrainedBox>(BoxConstraints{.minHeight = line * o.minLines}, input);
    }
    InputFrameState st{
        .focused = focus_->hasFocus(), .enabled = o.enabled, .empty = controller_->text().empty()};
    if (o.maxLength) {
      // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
      // two. With a limit of 10, "10/10" is still normal and "11/10" turns to the error colour.
      std::size_t n = kit::text::utf16Length(controller_->text());
      st.counter = std::to_string(n) + "/" + std::to_string(*o.maxLength);
      st.counterError = n > static_cast<std::size_t>(*o.maxLength);
    }
    WidgetPtr frame = inputFrame(context, o.decoration, st, input);
    // Wraps the whole frame, so taps on the label, icon and padding count as well. A disabled
    // field gets no detector.
    if (o.onTap && o.enabled) {
      GestureDetector::Callbacks cb;
      cb.onTap = o.onTap;
      frame = make<GestureDetector>(std::move(cb), frame, HitTestBehavior::translucent);
    }
    // A disabled field is no focus stop.
    return make<Focus>(
        frame,
        Focus::Options{.node = focus_, .autofocus = o.autofocus && o.enabled, .canRequestFocus = o.enabled});
  }

  std::shared_ptr<TextEditingController> controller_;
  std::shared_ptr<FocusNode> focus_;
  TextEditingController::ListenerId listener_ = 0;
  FocusNode::ListenerId focusListener_ = 0;
};

// The form and the link hold plain pointers to this state, so each place that sets one has a
// counterpart that takes it back, at the latest in dispose.
class TextFormFieldState final : public State<TextFormField>, public FormFieldHandle {
  void initState() override {
    controller_ = widget().options.field.controller
                      ? widget().options.field.controller
                      : std::make_shared<TextEditingController>(widget().options.initialValue);
    // Taken from the controller, so reset() returns to the text a caller's controller held at
    // mount; initialValue matters only when no controller was given.
    initial_ = controller_->text();
    link_ = widget().options.link;
    if (link_) link_->field = this;
  }
  void didUpdateWidget(const TextFormField&) override {
    if (widget().options.link == link_) return;
    // Clears the link only while it still points here: another field may have taken it over, and
    // its entry must stay. dispose makes the same check.
    if (link_ && link_->field == this) link_->field = nullptr;
    link_ = widget().options.link;
    if (link_) link_->field = this;
  }
  void didChangeDependencies() override {
    FormController* f = Form::of(context());
    // Can run again with the same form, so it acts only on a change, which keeps the field from
    // registering twice. It leaves the old form before it joins the new one; without a form around
    // it, form_ is null.
    if (f != form_) {
      if (form_) form_->unregisterField(*this);
      form_ = f;
      if (form_) form_->registerField(*this);
    }
  }
  void dispose() override {
    // reveal() passes this token on for work that runs after a frame; from here on the state no
    // longer holds it.
    alive_.reset();
    if (form_) form_->unregisterField(*this);
    if (link_ && link_->field == this) link_->field = nullptr;
  }

  std::optional<double> surfaceTop() const override { return formFieldSurfaceTop(context()); }
  void reveal() override { revealFormFieldAfterFrame(context(), alive_); }

  bool validate() override {
    // A field without a validator is valid. The rebuild is skipped when the message stays the
    // same, so validating again with the same outcome costs no frame.
    std::optional<std::string> e =
        widget().options.validator ? widget().options.validator(controller_->text()) : std::nullopt;
    if (e != error_) setState([&] { error_ = e; });
    return !error_.has_value();
  }
  void save() override {
    if (widget().options.onSaved) widget().options.onSaved(controller_->text());
  }
  void reset() override {
    // validatedOnce_ stays set, so a field that validates always does not bring its error back in
    // the rebuild that follows; it stays clear until validate() runs again.
    setState([&] {
      error_.reset();
      touched_ = false;
    });
    controller_->setText(initial_);
  }
  bool hasError() const override { return error_.has_value(); }

  WidgetPtr build(BuildContext&) override {
    // A copy, since the widget's options are const and controller, error text and onChanged are
    // replaced below.
    TextFieldOptions o = widget().options.field;
    o.controller = controller_;
    // The validator's message covers an errorText given by the caller, which shows again once the
    // field is valid.
    if (error_) o.decoration.errorText = error_;
    auto userChanged = o.onChanged;
    // Validation comes first, so that the caller's callback and the form find hasError() up to
    // date for the new text.
    o.onChanged = [this, userChanged](const std::string& text) {
      touched_ = true;
      AutovalidateMode mode = widget().options.autovalidateMode;
      // A field that shows an error checks again as it is corrected, so a fixed value drops its message.
      if (mode == AutovalidateMode::onUserInteraction || mode == AutovalidateMode::always || error_)
        validate();
      if (userChanged) userChanged(text);
      if (form_) form_->fieldChanged();
    };
    // Shows the error from the first build on, before any edit. It sets error_ directly and not
    // through validate(), whose setState would ask for a rebuild in the middle of this one. The
    // flag keeps later builds from running the validator again.
    if (widget().options.autovalidateMode == AutovalidateMode::always && !validatedOnce_) {
      validatedOnce_ = true;
      std::optional<std::string> e =
          widget().options.validator ? widget().options.validator(controller_->text()) : std::nullopt;
      error_ = e;
      if (e) o.decoration.errorText = e;
    }
    return make<TextField>(std::move(o));
  }

  std::shared_ptr<TextEditingController> controller_;
  std::string initial_;
  std::optional<std::string> error_;
  std::shared_ptr<FormFieldLink> link_;
  // Not owned; set and cleared through didChangeDependencies.
  FormController* form_ = nullptr;
  bool touched_ = false;
  bool validatedOnce_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<StateBase> TextField::createState() const {
  return std::make_unique<TextFieldState>();
}

std::unique_ptr<StateBase> TextFormField::createState() const {
  return std::make_unique<TextFormFieldState>();
}

}  // namespace kit::ui::material
