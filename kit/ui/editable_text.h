// EditableText: a plain text input bound to a TextEditingController; the host edits it natively and
// sends the edits back, which pass the input formatters before they land (the material text field builds
// on it).
//
//   make<EditableText>(controller, EditableTextOptions{.onChanged = [](const std::string& t) { ... }})
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/paint/text_style.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/text_input.h"

namespace kit::ui {

struct EditableTextOptions {
  TextStyle style{};
  TextInputType keyboardType = TextInputType::text;
  // Applied in order to every edit; onChanged sees the kept text.
  std::vector<TextInputFormatter> inputFormatters{};
  std::function<void(const std::string&)> onChanged{};
  std::function<void(const std::string&)> onSubmitted{};
  bool enabled = true;
  bool readOnly = false;
  bool obscure = false;
  int maxLines = 1;  // 0: unlimited
  std::string semanticsIdentifier{};
  bool focused = false;  // the control holding the input has focus (the host moves its native focus)
};

class EditableText final : public StatefulWidget {
 public:
  EditableText(std::shared_ptr<TextEditingController> controller, EditableTextOptions options = {})
      : controller(std::move(controller)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::shared_ptr<TextEditingController> controller;
  const EditableTextOptions options;
};

// The leaf box of a text input: one host text view.
class RenderEditableText final : public RenderBox {
 public:
  RenderEditableText(std::shared_ptr<TextEditingController> c, EditableTextOptions o);
  TextEditingController& controller() const { return *controller_; }
  const EditableTextOptions& options() const { return options_; }
  const std::string& shownText() const { return shown_; }
  void set(std::shared_ptr<TextEditingController> c, EditableTextOptions o, std::string shown);
  // An edit from the host or a tester, passed through the formatters; ignored when disabled or read-only.
  bool handleHostTextInput(const TextEditingValue& value) override;
  // The user pressed Enter in a single-line input.
  void submit();
  bool handleHostTextSubmit() override;
  bool acceptsInput() const { return options_.enabled && !options_.readOnly; }
  HostViewSpec hostViewSpec() const override { return TextInputHostView{this, options_.maxLines != 1}; }
  bool hitTestSelf(Offset) const override { return true; }
  void paint(Canvas& canvas, Offset offset) const override;
  const SemanticsProperties* semantics() const override;

 protected:
  void performLayout() override;

 private:
  std::shared_ptr<TextEditingController> controller_;
  EditableTextOptions options_;
  std::string shown_;
  mutable std::unique_ptr<SemanticsProperties> semantics_;
};

}  // namespace kit::ui
