// Dropdowns: DropdownButton<T> (a value not among the items shows as no selection, never a failure) and
// DropdownButtonFormField<T> (inside a Form, with validator, save and reset).
//
//   make<DropdownButton<std::string>>(DropdownOptions<std::string>{
//       .items = {{"pl", "Polski"}, {"en", "English"}}, .value = lang_, .onChanged = setLanguage})
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/material/form.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

// Turns a dropdown over values of any type T into one over indices, so that the button and menu
// are compiled once for all types. dropdownCore() does the translation: it finds the index of the
// current value on the way in and wraps onChanged to turn a picked index back into a value.
// DropdownButton passes on the value its owner gives it and keeps nothing. The form field holds
// its own value in its state, registers with the surrounding form and runs the validator.
template <class T>
struct DropdownMenuItem {
  // Compared with ==, so T needs that operator, and copied along with the items into the
  // callbacks.
  T value;
  std::string label;
  // A disabled item is still listed and may still be the current value; it just cannot be picked.
  bool enabled = true;
};

template <class T>
struct DropdownOptions {
  std::vector<DropdownMenuItem<T>> items{};
  std::optional<T> value{};
  std::function<void(const T&)> onChanged{};  // none: disabled
  std::string hint{};
  std::optional<InputDecoration> decoration{};  // set: drawn as an input field
  std::string semanticsIdentifier{};
};

// The type-free part: labels, the selected index and the menu.
struct DropdownCoreOptions {
  // Runs parallel to enabled: position i in both describes the same item, and selected and
  // onSelected count the same way.
  std::vector<std::string> labels{};
  std::vector<bool> enabled{};
  std::optional<std::size_t> selected{};
  std::function<void(std::size_t)> onSelected{};
  std::string hint{};
  std::optional<InputDecoration> decoration{};
  std::string semanticsIdentifier{};
  // The index of the item holding a value (a `T` in the any), for testers that pick by value.
  std::function<std::optional<std::size_t>(const std::any&)> indexOfValue{};
};

class DropdownCore final : public StatefulWidget {
 public:
  explicit DropdownCore(DropdownCoreOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  // Constant, so a change arrives as a new widget; the state reads it through widget() and keeps
  // no copy.
  const DropdownCoreOptions options;
};

// The menu a dropdown opens (finders look for items below it).
class DropdownMenu final : public StatelessWidget {
 public:
  DropdownMenu(std::vector<std::string> labels, std::vector<bool> enabled,
               std::optional<std::size_t> selected, double width)
      : labels(std::move(labels)), enabled(std::move(enabled)), selected(selected), width(width) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::vector<std::string> labels;
  const std::vector<bool> enabled;
  const std::optional<std::size_t> selected;
  // The button's width when the menu opened; build() raises it to 112 if smaller.
  const double width;
};

// The value is a separate parameter because the form field shows its own current value, not the
// one in the options.
template <class T>
DropdownCoreOptions dropdownCore(const DropdownOptions<T>& o, const std::optional<T>& value) {
  DropdownCoreOptions c{
      .hint = o.hint, .decoration = o.decoration, .semanticsIdentifier = o.semanticsIdentifier};
  for (std::size_t i = 0; i < o.items.size(); ++i) {
    c.labels.push_back(o.items[i].label);
    c.enabled.push_back(o.items[i].enabled);
    // The first match wins: for values a, b, b and the value b the index is 1. Without a match
    // selected stays empty and the hint is shown.
    if (value && !c.selected && o.items[i].value == *value) c.selected = i;
  }
  c.indexOfValue = [items = o.items](const std::any& v) -> std::optional<std::size_t> {
    // The pointer form of any_cast gives null instead of throwing when the any holds another type,
    // and the loop then ends at once. For T = std::string, an any made from a plain literal holds
    // a const char* and so finds nothing.
    const T* wanted = std::any_cast<T>(&v);
    for (std::size_t i = 0; wanted && i < items.size(); ++i) {
      if (items[i].value == *wanted) return i;
    }
    return std::nullopt;
  };
  // Left empty without onChanged, which is how the core knows it is disabled.
  if (o.onChanged) {
    c.onSelected = [items = o.items, f = o.onChanged](std::size_t i) {
      // A menu can outlast a rebuild that shortens the list: index 2 from a menu of three is
      // dropped once two items remain.
      if (i < items.size()) f(items[i].value);
    };
  }
  return c;
}

template <class T>
class DropdownButton final : public StatelessWidget {
 public:
  explicit DropdownButton(DropdownOptions<T> options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext&) const override {
    return make<DropdownCore>(dropdownCore(options, options.value));
  }
  const DropdownOptions<T> options;
};

template <class T>
struct DropdownFormFieldOptions {
  DropdownOptions<T> dropdown{};
  // Returns the message to show, or nothing if the value is valid. It is called with an empty
  // optional while nothing is chosen.
  std::function<std::optional<std::string>(const std::optional<T>&)> validator{};
  std::function<void(const std::optional<T>&)> onSaved{};
};

template <class T>
class DropdownButtonFormField final : public StatefulWidget {
 public:
  explicit DropdownButtonFormField(DropdownFormFieldOptions<T> options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const DropdownFormFieldOptions<T> options;
};

// Owns the field's value, its error and its registration with the form. A choice passes through
// the wrapped onChanged in build(), which updates value_ and rebuilds.
template <class T>
class DropdownFormFieldState final : public State<DropdownButtonFormField<T>>, public FormFieldHandle {
  using Base = State<DropdownButtonFormField<T>>;
  // The first widget's value seeds both the current choice and the one reset() goes back to.
  void initState() override { value_ = initial_ = Base::widget().options.dropdown.value; }
  void didChangeDependencies() override {
    FormController* f = Form::of(Base::context());
    // Dependencies can change while the form stays the same; returning here avoids registering
    // twice.
    if (f == form_) return;
    if (form_) form_->unregisterField(*this);
    form_ = f;
    if (form_) form_->registerField(*this);
  }
  void dispose() override {
    // Gives up this state's hold on the token that reveal() passes to its after-frame work.
    alive_.reset();
    if (form_) form_->unregisterField(*this);
  }
  std::optional<double> surfaceTop() const override { return formFieldSurfaceTop(Base::context()); }
  void reveal() override { revealFormFieldAfterFrame(Base::context(), alive_); }
  bool validate() override {
    const auto& v = Base::widget().options.validator;
    std::optional<std::string> e = v ? v(value_) : std::nullopt;
    Base::setState([&] { error_ = e; });
    // Any message counts as an error, even an empty one, since the test is whether error_ is set.
    return !error_;
  }
  void save() override {
    if (Base::widget().options.onSaved) Base::widget().options.onSaved(value_);
  }
  void reset() override {
    // Restores the value without calling onChanged or telling the form.
    Base::setState([&] {
      value_ = initial_;
      error_.reset();
    });
  }
  bool hasError() const override { return error_.has_value(); }
  WidgetPtr build(BuildContext&) override {
    DropdownOptions<T> o = Base::widget().options.dropdown;
    // A decoration is needed for the error text to have a place, so one is supplied when the
    // options have none.
    if (!o.decoration) o.decoration = InputDecoration{};
    o.decoration->errorText = error_;
    if (o.onChanged) {
      // The caller's function is copied into user before the wrapper replaces it.
      o.onChanged = [this, user = o.onChanged](const T& v) {
        // Stored first, because validate() on the next line reads value_; the caller and the form
        // then see the field already updated.
        Base::setState([&] { value_ = v; });
        if (error_) validate();  // a corrected choice drops its message
        user(v);
        if (form_) form_->fieldChanged();
      };
    }
    return make<DropdownCore>(dropdownCore(o, value_));
  }
  std::optional<T> value_, initial_;
  std::optional<std::string> error_;
  // Not owned; null when the field stands outside a form, where it still works alone.
  FormController* form_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

template <class T>
std::unique_ptr<StateBase> DropdownButtonFormField<T>::createState() const {
  return std::make_unique<DropdownFormFieldState<T>>();
}

}  // namespace kit::ui::material
