// SheetDraft: the designer's working part without its screen: the draft map, the last draft that read
// cleanly, undo and redo (at most 40 snapshots), the selection and the flags an edit moves. Every edit goes
// through `change`, which runs the mutation on a copy: only a mutation that returns commits (one undo step,
// redo cleared, revision + 1, placement rules applied); one that throws changes nothing and leaves its
// issue code in `errorCode`.
//
//   SheetDraft draft(SheetSpecification::blank().asVersion4());
//   draft.change([](SheetEdit& edit) { edit.data = with(edit.data, "name", "Bracket"); });
//   draft.undo();
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {

inline constexpr std::size_t kSheetUndoDepth = 40;

// What a mutation may change: the draft and the selection.
struct SheetEdit {
  kit::Json data;
  std::string selectedId;
  std::optional<std::string> selectedPatternId;
  bool structural = false;  // raise the form generation (fields rebuilt with fresh values)
};

class SheetDraft {
 public:
  explicit SheetDraft(const SheetSpecification& start) { reset(start); }

  // The start again: the draft, selection "outer", both stacks empty, every flag cleared, generation + 1.
  void reset(const SheetSpecification& start);
  // Runs `mutation` on a copy and commits it when it returns; false (nothing changed, `errorCode` the
  // format error's code or "error") when it throws.
  bool change(const std::function<void(SheetEdit&)>& mutation);
  // A whole specification without an undo step, at its own revision.
  void setSpecification(const SheetSpecification& specification);
  // The snapshot before the last edit (or after the last undo) at the current revision + 1; false when
  // there is none.
  bool undo();
  bool redo();
  // A canvas drag: each step moves the draft one revision on without an undo step; its end records the
  // draft of its start as one undo step (none when nothing moved).
  void beginDrag();
  bool dragStep(const std::function<void(SheetEdit&)>& mutation);
  void endDrag();
  bool dragging() const { return dragStart_.has_value(); }
  // The flags of a successful attachment.
  void markAttached();
  void markClean() { dirty_ = false; }
  // Input outside the draft changed (the description text): unsaved, no longer attached.
  void markDirty() {
    dirty_ = true;
    attached_ = false;
  }
  // A feature selected (the pattern selection cleared), or a pattern (the feature "outer").
  void setSelection(std::string id);
  void setPatternSelection(std::optional<std::string> id);
  // The fields rebuilt with fresh values (a view setting they show changed).
  void refreshFields() { ++formGeneration_; }

  const kit::Json& data() const { return data_; }
  // The draft read, or none; the issue code when it does not read.
  const std::optional<SheetSpecification>& spec() const { return spec_; }
  const std::optional<std::string>& specificationIssue() const { return issue_; }
  // The last draft that read.
  const kit::Json& lastValid() const { return lastValid_; }
  std::int64_t revision() const;
  std::size_t undoDepth() const { return undo_.size(); }
  std::size_t redoDepth() const { return redo_.size(); }
  std::int64_t formGeneration() const { return formGeneration_; }
  bool dirty() const { return dirty_; }
  bool attached() const { return attached_; }
  const std::string& selectedId() const { return selectedId_; }
  const std::optional<std::string>& selectedPatternId() const { return selectedPatternId_; }
  const std::optional<std::string>& errorCode() const { return errorCode_; }

  bool imported() const { return data_["importedProfile"].isObject(); }
  bool wantsStep() const;
  // STEP, STL or SKP among the export formats.
  bool wantsSolid() const;
  // A finite thickness above 0.
  bool hasThickness() const;
  // The selected feature: the outer, or the cut with the selected id (null when there is none).
  const kit::Json& feature() const;

 private:
  void install(kit::Json data);
  // Restores the last snapshot of `from` at the next revision, keeping the present draft on `to`.
  bool step(std::deque<kit::Json>& from, std::deque<kit::Json>& to);

  kit::Json data_;
  kit::Json lastValid_;
  std::optional<SheetSpecification> spec_;
  std::optional<std::string> issue_;
  std::deque<kit::Json> undo_;
  std::deque<kit::Json> redo_;
  std::int64_t formGeneration_ = 0;
  bool dirty_ = false;
  bool attached_ = false;
  std::string selectedId_ = "outer";
  std::optional<std::string> selectedPatternId_;
  std::optional<std::string> errorCode_;
  std::optional<kit::Json> dragStart_;
};

// Version 4 drafts: the placement rules whose target is gone dropped and the rest applied; a rule that
// cannot be applied is left for the reader to report.
kit::Json synchronizeSheetLayout(const kit::Json& data);
// The draft without the placement rule of `targetId` (a hole or a pattern moved by hand keeps its place).
kit::Json withoutSheetRule(const kit::Json& data, std::string_view targetId);
// Whole millimetres, halves away from zero.
double snapSheetMillimetre(double value);
// The draft with its revision raised by one.
kit::Json withNextRevision(const kit::Json& data);

}  // namespace talvaris::sheet_metal
