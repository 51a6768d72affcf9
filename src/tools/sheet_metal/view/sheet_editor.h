// SheetEditor: the sheet-metal tool's input screen. Its state keeps the working part (SheetDraft), tied to
// the context it was opened in (the tools session and, from a project part, the launch's context stamp):
// when either changes the draft is discarded and the launch part (or a blank one) loaded again. Every edit
// runs through the draft's `change` and invalidates the host's result; "preview" and "deliver" hand a
// request envelope to the binding's run; "attach" hands a delivered result to the launching part.
//
//   make<SheetEditor>(binding, "pl");
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/paint/geometry.h"
#include "kit/ui/focus.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/sheet_metal/sheet_editor_model.h"

namespace talvaris::sheet_metal {

class SheetLaunchService;

std::shared_ptr<const kit::ui::Widget> makeSheetEditor(const ToolInputBinding& binding,
                                                       const std::string& languageCode);

// The workspace's layout for an available width: preview above (below 700), else beside an editor 300
// wide (below 900) or 340 wide.
struct SheetWorkspaceLayout {
  bool sideBySide = false;
  double editorWidth = 0;
  static SheetWorkspaceLayout forWidth(double width);
};

class SheetEditor final : public kit::ui::StatefulWidget {
 public:
  SheetEditor(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

class SheetEditorState final : public kit::ui::State<SheetEditor> {
 public:
  const SheetDraft& draft() const { return *draft_; }
  // The session and launch context are those the draft was opened in.
  bool current() const;
  bool canEdit() const;
  // One edit of the draft (SheetDraft::change), then the host's input invalidated.
  void change(const std::function<void(SheetEdit&)>& mutation);
  // Runs "preview" or "deliver" for the draft; a delivery that needs a thickness shows its field's error
  // and takes the field's focus instead; one whose files exist for exactly this draft does nothing.
  void submit(const std::string& kind);
  void undo();
  void redo();
  // Hands the current durable result to the launching part.
  void attach();
  bool thicknessHint() const { return thicknessHint_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  bool filesReady() const;
  // The canvas: a tap (select, or place with the placing tool), a drag of a hole (one undo step).
  void canvasTap(kit::ui::Offset point, kit::ui::Size size);
  void beginDrag(kit::ui::Offset point, kit::ui::Size size);
  void updateDrag(kit::ui::Offset point, kit::ui::Size size);
  void endDrag();
  const std::optional<std::string>& placingMode() const { return placingMode_; }

 protected:
  void initState() override;
  void didUpdateWidget(const SheetEditor& old) override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::shared_ptr<SheetLaunchService> launch() const;
  std::optional<std::string> launchStamp() const;
  void reset();
  bool resultMatches() const;
  std::string t(std::string_view key) const;

  std::optional<SheetDraft> draft_;
  std::optional<std::string> sessionFingerprint_;
  std::optional<std::string> contextStamp_;
  bool solidPreview_ = false;
  double viewAngle_ = 0.65;
  double lastCanvasWidth_ = 0;  // the 2D canvas width of the last layout, for taps
  bool thicknessHint_ = false;
  bool attaching_ = false;
  std::optional<std::string> errorMessage_;
  std::shared_ptr<kit::ui::FocusNode> thicknessFocus_;
  std::optional<std::string> placingMode_;  // "add" or "move"
  std::optional<kit::ui::Offset> dragStartPoint_;
  std::optional<kit::ui::Offset> dragStartOrigin_;
};

}  // namespace talvaris::sheet_metal
