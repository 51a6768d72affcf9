// The frame of every pricing editor dialog: title, body, progress line, error line, Cancel and Save; the
// named text inputs (EditorFields) with their controllers; the draft snapshot after the first frame that
// tells whether anything changed; Cancel that closes at once when nothing changed and asks before
// discarding otherwise (also before the first frame); and the save step `finish`, which builds the payload,
// hands it to the editor's save callback, shows a refusal in the error line and closes with the payload.
// While saving, the body ignores the pointer, the buttons are disabled and the back action is refused.
//
//   class MyEditorState final : public PricingEditorState<MyEditor> {
//     kit::Json draftState() override { ... }
//     SaveCallback persist() override { return widget().onPersist; }
//     kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
//       return shell(title, {input("name_pl", label)}, [this] { kit::spawn(finish([this] { return payload();
//       })); });
//     }
//   };
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"

namespace talvaris::platform_pricing {

using SaveCallback = std::function<kit::Future<bool>(kit::Json payload)>;

// The frame's state and widgets; an editor's state owns one through PricingEditorState.
class EditorFrame {
 public:
  explicit EditorFrame(kit::ui::StateBase& state) : state_(state) {}
  ~EditorFrame();

  EditorFields fields;
  bool saving() const { return saving_; }
  bool closing() const { return closing_; }
  bool showsError() const { return showError_; }

  // After the first frame: the baseline of `draftState`.
  void scheduleBaseline(std::function<kit::Json()> draftState);
  std::shared_ptr<kit::ui::TextEditingController> controller(
      const std::string& key, std::optional<std::string> initial = std::nullopt);
  kit::ui::WidgetPtr input(const std::string& key, const std::string& label, int lines = 1,
                           std::optional<std::string> value = std::nullopt);
  kit::ui::WidgetPtr select(const std::string& label, const std::optional<std::string>& value,
                            const std::vector<std::string>& options,
                            std::function<void(const std::string&)> onChanged, bool enabled = true,
                            std::function<bool(const std::string&)> isOptionEnabled = {},
                            std::function<std::optional<std::string>(const std::string&)> labelFor = {});
  kit::ui::WidgetPtr shell(const std::string& title, kit::ui::WidgetList children,
                           std::function<void()> onSave, bool saveEnabled = true,
                           std::optional<std::string> saveLabel = std::nullopt);
  kit::Future<void> finish(std::function<kit::Json()> build, SaveCallback persist);
  void cancel();
  // Hides the error line (inside the owner's state update).
  void clearError() {
    showError_ = false;
    errorText_.reset();
  }

 private:
  void close(std::optional<kit::Json> result);
  void refuse(std::exception_ptr error);

  kit::ui::StateBase& state_;
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
  std::vector<std::pair<std::shared_ptr<kit::ui::TextEditingController>, std::uint64_t>> listeners_;
  std::function<kit::Json()> draftState_;
  std::optional<std::string> baseline_;
  bool showError_ = false;
  int refusals_ = 0;  // each refusal brings the error line into view again
  std::optional<std::string> errorText_;
  bool closing_ = false;
  bool saving_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class W>
class PricingEditorState : public kit::ui::State<W> {
 public:
  void initState() override {
    frame_.scheduleBaseline([this] { return draftState(); });
  }

 protected:
  // The editor's whole editable state; the frame's changed inputs by default.
  virtual kit::Json draftState() { return frame_.fields.draftState(); }
  virtual SaveCallback persist() = 0;

  kit::ui::WidgetPtr input(const std::string& key, const std::string& label, int lines = 1,
                           std::optional<std::string> value = std::nullopt) {
    return frame_.input(key, label, lines, std::move(value));
  }
  kit::ui::WidgetPtr shell(const std::string& title, kit::ui::WidgetList children,
                           std::function<void()> onSave, bool saveEnabled = true,
                           std::optional<std::string> saveLabel = std::nullopt) {
    return frame_.shell(title, std::move(children), std::move(onSave), saveEnabled, std::move(saveLabel));
  }
  kit::Future<void> finish(std::function<kit::Json()> build) {
    return frame_.finish(std::move(build), persist());
  }
  std::string text(const std::string& key) const { return frame_.fields.text(key); }

  EditorFrame frame_{*this};
};

}  // namespace talvaris::platform_pricing
