// The designer's working part.
#include "src/tools/sheet_metal/sheet_editor_model.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/tools/platform/launch/sheet_construction.h"

namespace talvaris::sheet_metal {

namespace {

// Keeps the working part as one JSON value and reads it again on each replacement, so the
// specification and the issue describe the present draft. An edit or a drag step runs its mutation
// on a copy, drops orphaned placement rules and applies the rest, raises the revision and then
// installs the result. Edits record the replaced draft at once; a drag holds its starting draft
// until it ends. Undo and redo are one operation with the two stacks swapped. A selection is
// checked against the draft after it is stored, because the lookup reads the stored id.
bool formatsHold(const kit::Json& data, std::initializer_list<std::string_view> wanted) {
  const kit::Json& formats = data["exportFormats"];
  if (!formats.isArray()) return false;
  return std::any_of(formats.elements().begin(), formats.elements().end(), [&](const kit::Json& format) {
    return format.isString() && std::find(wanted.begin(), wanted.end(), format.asString()) != wanted.end();
  });
}

}  // namespace

// A revision that does not read as an integer counts as none, so the result is 1; a revision of 7
// gives 8.
kit::Json withNextRevision(const kit::Json& data) {
  const std::optional<std::int64_t> revision = kit::json::intIfWithin(data["revision"]);
  return kit::JsonObjectBuilder(data).set("revision", revision ? *revision + 1 : 1).build();
}

kit::Json synchronizeSheetLayout(const kit::Json& data) {
  if (data["schemaVersion"] != kit::Json(4) || !data["placements"].isArray()) return data;
  std::set<std::string> targets;
  for (const kit::Json& cut :
       data["cuts"].isArray() ? data["cuts"].elements() : std::span<const kit::Json>()) {
    if (cut["id"].isString()) targets.insert(std::string(cut["id"].asString()));
  }
  for (const kit::Json& pattern :
       data["patterns"].isArray() ? data["patterns"].elements() : std::span<const kit::Json>()) {
    if (pattern["id"].isString()) targets.insert(std::string(pattern["id"].asString()));
  }
  kit::JsonArrayBuilder kept;
  for (const kit::Json& rule : data["placements"].elements()) {
    const kit::Json& target = rule["targetId"];
    // Only a rule naming a missing cut or pattern is dropped. One whose target is not a string
    // stays, so the reader still sees it.
    if (!target.isString() || targets.contains(std::string(target.asString()))) kept.push(rule);
  }
  kit::Json synchronized = kit::JsonObjectBuilder(data).set("placements", std::move(kept).build()).build();
  try {
    // The rules are applied to a separate value, which leaves the filtered draft for the catch to
    // return.
    kit::Json applied = synchronized;
    applySheetPlacements(applied);
    return applied;
  } catch (const kit::Error&) {
    // The reader reports the rule's issue ("sheet.placement_..."); the draft keeps its positions.
    return synchronized;
  }
}

// Accepts a draft that does not read: data_ changes first, and a failed read only empties spec_
// and fills issue_. lastValid_ is assigned after fromJson has returned, so it keeps the earlier
// draft on failure.
void SheetDraft::install(kit::Json data) {
  data_ = std::move(data);
  try {
    spec_ = SheetSpecification::fromJson(data_);
    issue_.reset();
    lastValid_ = data_;
  } catch (const kit::FormatError& error) {
    spec_.reset();
    issue_ = error.what();
  } catch (const std::exception&) {
    spec_.reset();
    issue_ = "error";
  }
}

void SheetDraft::reset(const SheetSpecification& start) {
  install(copySheet(start.toJson()));
  // Set even if the start did not read back, so nothing of the previous part remains as the last
  // valid draft.
  lastValid_ = data_;
  undo_.clear();
  redo_.clear();
  selectedId_ = "outer";
  selectedPatternId_.reset();
  dirty_ = false;
  attached_ = false;
  errorCode_.reset();
  ++formGeneration_;
}

kit::Json withoutSheetRule(const kit::Json& data, std::string_view targetId) {
  if (!data["placements"].isArray()) return data;
  kit::JsonArrayBuilder kept;
  for (const kit::Json& rule : data["placements"].elements()) {
    // Every rule for this target goes, duplicates included; a rule without a targetId differs from
    // it and stays.
    if (rule["targetId"] != kit::Json(targetId)) kept.push(rule);
  }
  return kit::JsonObjectBuilder(data).set("placements", std::move(kept).build()).build();
}

double snapSheetMillimetre(double value) {
  return std::round(value);  // std::round takes halves away from zero
}

void SheetDraft::beginDrag() {
  dragStart_ = data_;
}

// Needs beginDrag first. Unlike change, it leaves errorCode_ alone on a throw and does not take
// over the edit's selection or structural flag.
bool SheetDraft::dragStep(const std::function<void(SheetEdit&)>& mutation) {
  if (!dragStart_) return false;
  SheetEdit edit{
      .data = copySheet(data_), .selectedId = selectedId_, .selectedPatternId = selectedPatternId_};
  try {
    mutation(edit);
    install(withNextRevision(synchronizeSheetLayout(copySheet(edit.data))));
  } catch (const std::exception&) {
    return false;
  }
  dirty_ = true;
  attached_ = false;
  return true;
}

void SheetDraft::endDrag() {
  if (!dragStart_) return;
  // The start is taken out before the comparison, so the drag is over on the early return too.
  kit::Json start = std::move(*dragStart_);
  dragStart_.reset();
  // Each step raises the revision, so it is left out: a hole dragged from 30 to 31 and back to 30
  // is two revisions on but records no undo step.
  if (kit::JsonObjectBuilder(start).remove("revision").build() ==
      kit::JsonObjectBuilder(data_).remove("revision").build())
    return;
  undo_.push_back(std::move(start));
  while (undo_.size() > kSheetUndoDepth) undo_.pop_front();
  redo_.clear();
}

bool SheetDraft::change(const std::function<void(SheetEdit&)>& mutation) {
  SheetEdit edit{
      .data = copySheet(data_), .selectedId = selectedId_, .selectedPatternId = selectedPatternId_};
  kit::Json next;
  try {
    mutation(edit);
    // Checked before the layout and revision helpers build on the value; the throw lands in the
    // handler below and becomes errorCode_.
    if (!edit.data.isObject()) throw kit::FormatError("sheet.invalid_specification");
    next = withNextRevision(synchronizeSheetLayout(copySheet(edit.data)));
  } catch (const kit::FormatError& error) {
    errorCode_ = error.what();
    return false;
  } catch (const std::exception&) {
    errorCode_ = "error";
    return false;
  }
  // The mutation, the layout and the revision have succeeded by here, so a rejected edit never
  // reaches the stacks.
  undo_.push_back(data_);
  while (undo_.size() > kSheetUndoDepth) undo_.pop_front();
  redo_.clear();
  // A draft that does not read is still committed and change returns true; the reason is then in
  // issue_, not errorCode_.
  install(std::move(next));
  selectedId_ = std::move(edit.selectedId);
  selectedPatternId_ = std::move(edit.selectedPatternId);
  if (edit.structural) ++formGeneration_;
  dirty_ = true;
  attached_ = false;
  errorCode_.reset();
  return true;
}

void SheetDraft::setSpecification(const SheetSpecification& specification) {
  install(copySheet(specification.toJson()));
  dirty_ = true;
  attached_ = false;
  errorCode_.reset();
  ++formGeneration_;
}

bool SheetDraft::step(std::deque<kit::Json>& from, std::deque<kit::Json>& to) {
  if (from.empty()) return false;
  // Taken from the present draft before install replaces it; the snapshot's own older number would
  // send the revision backwards.
  const std::int64_t next = revision() + 1;
  to.push_back(data_);
  while (to.size() > kSheetUndoDepth) to.pop_front();
  kit::Json restored = std::move(from.back());
  from.pop_back();
  install(kit::JsonObjectBuilder(restored).set("revision", next).build());
  // The restored draft may lack the selected cut, for example after undoing the edit that added
  // it.
  if (feature().isNull()) selectedId_ = "outer";
  dirty_ = true;
  attached_ = false;
  ++formGeneration_;
  return true;
}

bool SheetDraft::undo() {
  return step(undo_, redo_);
}

bool SheetDraft::redo() {
  return step(redo_, undo_);
}

void SheetDraft::markAttached() {
  attached_ = true;
  dirty_ = false;
}

void SheetDraft::setPatternSelection(std::optional<std::string> id) {
  selectedPatternId_ = std::move(id);
  selectedId_ = "outer";
  ++formGeneration_;
}

void SheetDraft::setSelection(std::string id) {
  selectedPatternId_.reset();
  selectedId_ = std::move(id);
  const kit::Json& holes = data_["importedProfile"]["holes"];
  // Holes of an imported profile are not among the cuts, so feature() finds none of them; this
  // check lets one stay selected.
  const bool importedHole =
      holes.isArray() &&
      std::any_of(holes.elements().begin(), holes.elements().end(), [&](const kit::Json& h) {
        return h["id"].isString() && h["id"].asString() == selectedId_;
      });
  if (feature().isNull() && !importedHole) selectedId_ = "outer";
  ++formGeneration_;
}

std::int64_t SheetDraft::revision() const {
  // A missing revision reads as 0, in step with withNextRevision, which makes the following one 1.
  return kit::json::intIfWithin(data_["revision"]).value_or(0);
}

bool SheetDraft::wantsStep() const {
  return formatsHold(data_, {"step"});
}

bool SheetDraft::wantsSolid() const {
  return formatsHold(data_, {"step", "stl", "skp"});
}

bool SheetDraft::hasThickness() const {
  const kit::Json& thickness = data_["thickness"];
  return thickness.isNumber() && std::isfinite(thickness.asDouble()) && thickness.asDouble() > 0;
}

const kit::Json& SheetDraft::feature() const {
  // Static because the result is a reference. Other results point into data_, so use them before
  // the next edit replaces it.
  static const kit::Json none;
  if (selectedId_ == "outer") return data_["outer"];
  const kit::Json& cuts = data_["cuts"];
  if (!cuts.isArray()) return none;
  for (const kit::Json& cut : cuts.elements()) {
    if (cut["id"] == kit::Json(selectedId_)) return cut;
  }
  return none;
}

}  // namespace talvaris::sheet_metal
