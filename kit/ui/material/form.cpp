// Forms and their controller.
#include "kit/ui/material/form.h"

#include <algorithm>

#include "kit/ui/frame_scheduler.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/render_box.h"
#include "kit/ui/ui_root.h"

namespace kit::ui::material {

// Fans validate, save and reset out from one controller to the fields registered with it.
// FormState owns or borrows that controller, copies the widget's mode and callback onto it, and
// hands it down through FormScope, where Form::of finds it. Fields report edits through
// fieldChanged. The controller holds plain pointers, so a field must unregister before it goes
// away.
FormFieldHandle::~FormFieldHandle() = default;

// A failing field replaces the current choice if its top is known and smaller, or if the current
// one has no top. With tops none, 300 and 120, the field at 120 is revealed; a tie keeps the
// earlier registration.
bool FormController::validate() {
  bool ok = true;
  FormFieldHandle* topmost = nullptr;
  std::optional<double> topmostTop;
  // Every field runs, so that each shows its own message.
  for (FormFieldHandle* f : std::vector<FormFieldHandle*>(fields_)) {
    if (f->validate()) continue;
    ok = false;
    const std::optional<double> top = f->surfaceTop();
    if (!topmost || (top && (!topmostTop || *top < *topmostTop))) {
      topmost = f;
      topmostTop = top;
    }
  }
  if (topmost) topmost->reveal();
  return ok;
}

std::optional<double> formFieldSurfaceTop(BuildContext& context) {
  RenderBox* box = context.findRenderBox();
  if (!box || !box->hasSize()) return std::nullopt;
  return box->globalRect().top;
}

// The token is checked before the field pointer is touched, as the field may be unmounted by the
// time the frame ends.
void revealFormFieldAfterFrame(BuildContext& context, std::weak_ptr<void> alive) {
  BuildContext* field = &context;
  frameSchedulerOf(context).addPostFrameCallback([field, alive = std::move(alive)](Duration) {
    if (!alive.expired()) ensureVisible(*field);
  });
}

void FormController::save() {
  for (FormFieldHandle* f : std::vector<FormFieldHandle*>(fields_)) f->save();
}

void FormController::reset() {
  for (FormFieldHandle* f : std::vector<FormFieldHandle*>(fields_)) f->reset();
}

bool FormController::hasErrors() const {
  return std::any_of(fields_.begin(), fields_.end(), [](FormFieldHandle* f) { return f->hasError(); });
}

void FormController::registerField(FormFieldHandle& f) {
  if (std::find(fields_.begin(), fields_.end(), &f) == fields_.end()) fields_.push_back(&f);
}

void FormController::unregisterField(FormFieldHandle& f) {
  std::erase(fields_, &f);
}

// Validation runs first, so onChanged sees fresh results in hasErrors(). It covers the whole form,
// not just the edited field.
void FormController::fieldChanged() {
  if (autovalidateMode != AutovalidateMode::disabled) validate();
  if (onChanged) onChanged();
}

namespace {

class FormScope final : public InheritedWidget {
 public:
  FormScope(FormController* c, WidgetPtr child) : InheritedWidget(std::move(child)), controller(c) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const FormScope&>(old).controller != controller;
  }
  FormController* const controller;
};

class FormState final : public State<Form> {
  void initState() override { take(); }
  // Two null controllers compare equal, so a form that made its own keeps it, with its registered
  // fields, across rebuilds.
  void didUpdateWidget(const Form& old) override {
    if (old.options.controller != widget().options.controller) take();
    controller_->autovalidateMode = widget().options.autovalidateMode;
    controller_->onChanged = widget().options.onChanged;
  }
  WidgetPtr build(BuildContext&) override { return make<FormScope>(controller_.get(), widget().child); }
  void take() {
    controller_ =
        widget().options.controller ? widget().options.controller : std::make_shared<FormController>();
    controller_->autovalidateMode = widget().options.autovalidateMode;
    controller_->onChanged = widget().options.onChanged;
  }
  std::shared_ptr<FormController> controller_;
};

}  // namespace

std::unique_ptr<StateBase> Form::createState() const {
  return std::make_unique<FormState>();
}

FormController* Form::of(BuildContext& context) {
  const auto* s = context.dependOnInheritedWidgetOfExactType<FormScope>();
  return s ? s->controller : nullptr;
}

}  // namespace kit::ui::material
