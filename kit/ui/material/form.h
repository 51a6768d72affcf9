// Forms: a Form groups its fields so that a screen validates, saves or resets them together.
//
//   auto form = std::make_shared<FormController>();
//   make<Form>(make<Column>(WidgetList{make<TextFormField>(TextFormFieldOptions{
//                  .validator = [](const std::string& v) -> std::optional<std::string> {
//                    if (v.empty()) return "Pole wymagane"; return std::nullopt; }})}),
//              FormOptions{.controller = form});
//   if (form->validate()) form->save();
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/state.h"

namespace kit::ui::material {

enum class AutovalidateMode { disabled, always, onUserInteraction };

// What a form needs of each of its fields (a field registers itself while mounted).
class FormFieldHandle {
 public:
  virtual ~FormFieldHandle();
  // Runs the validator and shows its message; true when valid.
  virtual bool validate() = 0;
  virtual void save() = 0;
  // Back to the initial value, without an error shown.
  virtual void reset() = 0;
  virtual bool hasError() const = 0;
  // The field's top on the surface, none before it is laid out; and a scroll that brings it, with the
  // message it now shows, into view after the next frame. A form reveals its topmost field in error.
  virtual std::optional<double> surfaceTop() const { return std::nullopt; }
  virtual void reveal() {}
};

// The two above for a field shown at `context`: `alive` expires with the field, and a reveal after that
// does nothing.
std::optional<double> formFieldSurfaceTop(BuildContext& context);
void revealFormFieldAfterFrame(BuildContext& context, std::weak_ptr<void> alive);

// Lets the owner of one field reach it (validate only that field, ask whether it shows an error): the field
// sets `field` while it is mounted.
struct FormFieldLink {
  FormFieldHandle* field = nullptr;
};

class FormController {
 public:
  // Validates every field (each shows its message); true when all are valid.
  bool validate();
  void save();
  void reset();
  bool hasErrors() const;
  std::size_t fieldCount() const { return fields_.size(); }

  void registerField(FormFieldHandle& f);
  void unregisterField(FormFieldHandle& f);
  // Called by fields when the user changed a value.
  void fieldChanged();
  AutovalidateMode autovalidateMode = AutovalidateMode::disabled;
  std::function<void()> onChanged;

 private:
  std::vector<FormFieldHandle*> fields_;
};

struct FormOptions {
  std::shared_ptr<FormController> controller{};  // none: the form keeps its own
  AutovalidateMode autovalidateMode = AutovalidateMode::disabled;
  std::function<void()> onChanged{};
};

class Form final : public StatefulWidget {
 public:
  explicit Form(WidgetPtr child, FormOptions options = {})
      : child(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  // The controller of the nearest form, or null.
  static FormController* of(BuildContext& context);
  const WidgetPtr child;
  const FormOptions options;
};

}  // namespace kit::ui::material
