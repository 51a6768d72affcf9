// The working part: an edit is one undo step at the next revision; 41 edits keep 40 snapshots; a throwing
// mutation changes nothing and keeps its code; undo and redo raise the revision; the last draft that read
// stays for the preview; removed targets lose their placement rules.
#include "src/tools/sheet_metal/sheet_editor_model.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using testing::with;

// Drives the draft through its public calls and checks what each leaves behind: content, revision,
// stack depths, selection and codes. Most tests start from a blank version 4 part and use a rename
// as the smallest possible edit; those that need a hole or export formats start from the sheet
// fixture. The revision checks count calls, since edits, drag steps, undo and redo each add one.
SheetDraft fresh() {
  return SheetDraft(SheetSpecification::blank().asVersion4());
}

// A failed ASSERT returns from this helper only, so the calling test runs on; the macro also
// requires a void function.
void rename(SheetDraft& draft, const std::string& name) {
  ASSERT_TRUE(draft.change([&](SheetEdit& edit) { edit.data = with(edit.data, "name", Json(name)); }));
}

TEST(SheetDraft, AnEditIsOneUndoStepAtTheNextRevision) {
  SheetDraft draft = fresh();
  EXPECT_EQ(draft.revision(), 0);
  EXPECT_EQ(draft.data()["schemaVersion"], Json(4));
  EXPECT_FALSE(draft.dirty());
  rename(draft, "Bracket");
  EXPECT_EQ(draft.revision(), 1);
  EXPECT_TRUE(draft.dirty());
  EXPECT_EQ(draft.undoDepth(), 1u);
  EXPECT_TRUE(draft.undo());
  EXPECT_EQ(draft.data()["name"], Json("Part"));
  // Undo brings back the content of revision 0 under a new number: the edit made 1, the undo makes
  // 2 and the redo below makes 3.
  EXPECT_EQ(draft.revision(), 2);
  EXPECT_TRUE(draft.redo());
  EXPECT_EQ(draft.data()["name"], Json("Bracket"));
  EXPECT_EQ(draft.revision(), 3);
  rename(draft, "Plate");
  EXPECT_EQ(draft.redoDepth(), 0u);
  EXPECT_FALSE(draft.redo());
}

TEST(SheetDraft, FortyOneEditsKeepFortySnapshots) {
  SheetDraft draft = fresh();
  // The edits push 41 snapshots, "Part" and then "Part 1" to "Part 40"; the limit drops "Part"
  // from the front.
  for (int i = 1; i <= 41; ++i) rename(draft, "Part " + std::to_string(i));
  EXPECT_EQ(draft.undoDepth(), 40u);
  while (draft.undo()) {
  }
  // The draft before the first edit is gone: the oldest kept is the one after it.
  EXPECT_EQ(draft.data()["name"], Json("Part 1"));
  // The 41 edits and the 40 undos that succeeded each add one, which gives 81.
  EXPECT_EQ(draft.revision(), 41 + 40);
}

TEST(SheetDraft, AThrowingMutationChangesNothing) {
  SheetDraft draft = fresh();
  rename(draft, "Bracket");
  const Json before = draft.data();
  const std::int64_t generation = draft.formGeneration();
  // All three fields are changed before the throw, to show that the whole edit is discarded and
  // not just its data.
  EXPECT_FALSE(draft.change([](SheetEdit& edit) {
    edit.data = with(edit.data, "name", Json("half-done"));
    edit.selectedId = "cut_x";
    edit.structural = true;
    throw kit::FormatError("sheet.shape_dimensions");
  }));
  EXPECT_EQ(draft.data(), before);
  EXPECT_EQ(draft.revision(), 1);
  EXPECT_EQ(draft.undoDepth(), 1u);
  EXPECT_EQ(draft.selectedId(), "outer");
  EXPECT_EQ(draft.formGeneration(), generation);
  EXPECT_EQ(draft.errorCode(), "sheet.shape_dimensions");
  // An exception other than a format error gives the general code in place of its own text.
  EXPECT_FALSE(draft.change([](SheetEdit&) { throw std::runtime_error("other"); }));
  EXPECT_EQ(draft.errorCode(), "error");
  rename(draft, "Plate");
  EXPECT_FALSE(draft.errorCode());
}

TEST(SheetDraft, AnUnreadableDraftKeepsTheLastThatRead) {
  SheetDraft draft = fresh();
  // The mutation returns, so the edit commits although a null quantity does not read; only spec
  // and lastValid show the difference.
  ASSERT_TRUE(draft.change([](SheetEdit& edit) { edit.data = with(edit.data, "quantity", Json()); }));
  EXPECT_FALSE(draft.spec());
  ASSERT_TRUE(draft.specificationIssue());
  EXPECT_EQ(draft.lastValid()["quantity"], Json(1));
  ASSERT_TRUE(draft.change([](SheetEdit& edit) { edit.data = with(edit.data, "quantity", Json(3)); }));
  EXPECT_TRUE(draft.spec());
  EXPECT_EQ(draft.lastValid()["quantity"], Json(3));
}

TEST(SheetDraft, DerivedValues) {
  SheetDraft draft(SheetSpecification::fromJson(testing::sheetPart(4, {"dxf_2d", "stl"})));
  // "stl" counts as a solid format but not as STEP, so the two answers differ for the same list.
  EXPECT_TRUE(draft.wantsSolid());
  EXPECT_FALSE(draft.wantsStep());
  EXPECT_TRUE(draft.hasThickness());
  draft.setSelection("cut_h1");
  EXPECT_EQ(draft.feature()["x"], Json(30.0));
  // No cut and no imported hole has this id, so the selection falls back to the outer.
  draft.setSelection("gone");
  EXPECT_EQ(draft.selectedId(), "outer");
  // Zero, a negative number, text and null each fail a different part of the check or its lower
  // bound, while the edit itself still commits.
  for (const Json& thickness : {Json(0), Json(-1), Json("2"), Json()}) {
    ASSERT_TRUE(draft.change([&](SheetEdit& edit) { edit.data = with(edit.data, "thickness", thickness); }));
    EXPECT_FALSE(draft.hasThickness());
  }
}

TEST(SheetDraft, RemovedTargetsLoseTheirRules) {
  const Json rule{
      {"targetId", "gone"}, {"kind", "bbox"}, {"reference", "center"}, {"offset", Json::array({0, 0})}};
  const Json synced = synchronizeSheetLayout(with(testing::sheetPart(4), "placements", Json::array({rule})));
  EXPECT_EQ(synced["placements"], Json::array());
  // The layout step acts on version 4 only, so a version 3 draft comes back equal to what went in.
  const Json v3 = testing::sheetPart(3);
  EXPECT_EQ(synchronizeSheetLayout(v3), v3);
}

TEST(SheetDraft, ADragIsOneUndoStepWhateverItsSteps) {
  SheetDraft draft(SheetSpecification::fromJson(testing::sheetPart(4)));
  draft.setSelection("cut_h1");
  draft.beginDrag();
  for (double x : {31.0, 32.0, 33.0}) {
    ASSERT_TRUE(draft.dragStep([&](SheetEdit& edit) {
      kit::JsonArrayBuilder cuts;
      for (const Json& cut : edit.data["cuts"].elements()) cuts.push(with(cut, "x", Json(x)));
      edit.data = with(edit.data, "cuts", std::move(cuts).build());
    }));
  }
  // The fixture starts at revision 3 and the three steps add one each; none of them has touched
  // the undo stack yet.
  EXPECT_EQ(draft.revision(), 6);
  EXPECT_EQ(draft.undoDepth(), 0u);
  draft.endDrag();
  EXPECT_EQ(draft.undoDepth(), 1u);
  EXPECT_EQ(draft.feature()["x"], Json(33.0));
  ASSERT_TRUE(draft.undo());
  EXPECT_EQ(draft.feature()["x"], Json(30.0));
  EXPECT_EQ(draft.revision(), 7);
  // A drag that moved nothing records nothing.
  draft.beginDrag();
  // The undo above emptied the stack, and a start equal to the present draft makes endDrag return
  // before it pushes.
  draft.endDrag();
  EXPECT_EQ(draft.undoDepth(), 0u);
}

TEST(SheetDraft, MovedTargetsLoseOnlyTheirOwnRule) {
  // The target id is enough here, because withoutSheetRule compares nothing else and does not
  // apply the rules.
  const Json rules = Json::array({Json{{"targetId", "cut_a"}}, Json{{"targetId", "cut_b"}}});
  const Json data = withoutSheetRule(with(testing::sheetPart(4), "placements", rules), "cut_a");
  EXPECT_EQ(data["placements"], Json::array({Json{{"targetId", "cut_b"}}}));
  EXPECT_EQ(snapSheetMillimetre(2.5), 3);
  // The negative half tells the rounding rules apart: floor(value + 0.5) and rounding to even
  // would both give -2.
  EXPECT_EQ(snapSheetMillimetre(-2.5), -3);
  EXPECT_EQ(snapSheetMillimetre(2.49), 2);
}

}  // namespace
}  // namespace talvaris::sheet_metal
