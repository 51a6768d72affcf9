// The material, event and page readers: each rule with its message, the quantity invariants, and the
// page and history rules.
#include "src/modules/project_finance/model/project_material.h"

#include <gtest/gtest.h>

#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/modules/project_finance/testing/project_finance_json.h"

namespace talvaris::project_finance {
namespace {

using kit::Json;
using kit::testing::failureOf;
using kit::testing::jsonWith;
using testing::materialEventJson;
using testing::materialJson;
using testing::materialUuidOf;

// Feeds the readers JSON built by project_finance_json.h and compares the outcome as text:
// failureOf gives the message of the kit::FormatError, and an empty string stands for a value that
// was accepted. The refusal tables start from one valid object and change a field per row, so each
// row names the rule it breaks. Materials and events are checked alone first, then against each
// other through requireParent, and last as pages and history. Totals that must agree come from
// materialJson, so a test edits the JSON only where it wants them to disagree.
std::string materialFailure(const Json& value) {
  return failureOf([&] { (void)ProjectMaterial::fromJson(value); });
}
std::string eventFailure(const Json& value) {
  return failureOf([&] { (void)ProjectMaterialEvent::fromJson(value); });
}

TEST(ProjectMaterial, ReadsTheTotalsTheBackendDerived) {
  const ProjectMaterial m = ProjectMaterial::fromJson(materialJson(1, "10", "12", "11"));
  // With 10 required, 12 delivered and 11 consumed, 12 - 11 leaves 1 available, the deliveries
  // cover the requirement so the shortage is 0, and 11 - 10 gives an overrun of 1. Shortage is
  // measured against deliveries, overrun against consumption.
  EXPECT_EQ(m.available.canonical(), "1");
  EXPECT_TRUE(m.shortage.isZero());
  EXPECT_EQ(m.overrun.canonical(), "1");
  EXPECT_EQ(m.needOn, kit::Date(2026, 12, 1));
  EXPECT_FALSE(m.isArchived());
  const ProjectMaterial archived =
      ProjectMaterial::fromJson(jsonWith(materialJson(2), {"archivedAt"}, Json("2026-11-05T08:00:00Z")));
  EXPECT_TRUE(archived.isArchived());
  // 2.5 - 0.75 = 1.75, so the shortage is exact in decimal fractions. Consumption plays no part in
  // it.
  EXPECT_EQ(ProjectMaterial::fromJson(materialJson(3, "2.5", "0.75", "0.25")).shortage.canonical(), "1.75");
}

TEST(ProjectMaterial, RefusesEachBrokenRuleWithItsMessage) {
  const std::string summary = "Invalid material summary";
  // The base material has 3 available, 6 short and no overrun, so the values 2, 5 and 1 each upset
  // a single total. The rows for the required quantity also show the order of checks: a
  // requirement of 0 no longer fits the shortage of 6 either, yet the quantity message comes out
  // because quantities are read before the summary is compared. Moving the summary check forward
  // would change those messages.
  kit::testing::expectChangesRefused(
      materialJson(1),
      {
          {"schema 2", {"schemaVersion"}, Json(2), "Invalid material schema"},
          {"material id", {"materialId"}, Json("m-1"), "Invalid material identity"},
          {"project id", {"projectId"}, Json(5), "Invalid material identity"},
          {"padded material id", {"materialId"}, Json(" " + materialUuidOf(1)), "Invalid material identity"},
          {"blank organization id", {"organizationId"}, Json(""), "Invalid material identity"},
          {"revision 0", {"revision"}, Json(0), "Invalid material revision"},
          {"revision past 2^53 - 1",
           {"revision"},
           Json(std::int64_t{9007199254740992}),
           "Invalid material revision"},
          {"blank name", {"name"}, Json("   "), "Invalid material text"},
          {"name of 241 code points", {"name"}, Json(std::string(241, 'a')), "Invalid material text"},
          {"notes not text", {"notes"}, Json(4), "Invalid material text"},
          {"unknown unit", {"unitKey"}, Json("l"), "Invalid material unit or source"},
          {"unknown source", {"sourceKind"}, Json("gift"), "Invalid material unit or source"},
          {"required not canonical", {"requiredQuantity"}, Json("10.0"), "Canonical decimal text required"},
          {"required zero", {"requiredQuantity"}, Json("0"), "Invalid material quantity"},
          {"required of 13 digits",
           {"requiredQuantity"},
           Json("1000000000000"),
           "Material quantity exceeds range"},
          {"available wrong", {"availableQuantity"}, Json("2"), summary},
          {"shortage wrong", {"shortageQuantity"}, Json("5"), summary},
          {"overrun wrong", {"overrunQuantity"}, Json("1"), summary},
          {"need date", {"needOn"}, Json("2026-02-30"), "Invalid project date"},
          {"created not a time", {"createdAt"}, Json("soon"), "Invalid material timestamp"},
          {"archived not a time", {"archivedAt"}, Json(1), "Invalid material timestamp"},
      },
      materialFailure);
  // A value that is not an object is refused before any field is looked up, so this message comes
  // ahead of the schema one.
  EXPECT_EQ(materialFailure(Json("x")), "Invalid material object");
  // Names count code points, not bytes.
  EXPECT_EQ(materialFailure(jsonWith(materialJson(1), {"name"}, Json(std::string(240 / 2 * 2, 'a')))), "");
  // The letter takes two bytes in UTF-8, so 240 of them make 480 bytes. A limit counted in bytes
  // would refuse this name, while 240 code points are exactly the longest allowed, as the row with
  // 241 shows.
  std::string polish;
  for (int i = 0; i < 240; ++i) polish += "ł";
  EXPECT_EQ(materialFailure(jsonWith(materialJson(1), {"name"}, Json(polish))), "");
}

TEST(ProjectMaterial, QuantityInvariants) {
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  // The first row starts from a consistent 4 delivered and 4 consumed and is then edited, because
  // materialJson given a consumption of 6 would write -2 as the available quantity. With available
  // set to 0 the row reaches the summary check, where 6 consumed of 4 delivered fails. A
  // fractional requirement for pieces gives the quantity message, but a fractional delivery gives
  // the summary message.
  const Row rows[] = {
      {"consumption above deliveries",
       jsonWith(jsonWith(materialJson(1, "10", "4", "4"), {"consumedQuantity"}, Json("6")),
                {"availableQuantity"}, Json("0")),
       "Invalid material summary"},
      {"overrun when consumed beyond required", materialJson(1, "10", "12", "11"), ""},
      {"pieces of 2.5 required", materialJson(1, "2.5", "0", "0", "piece"), "Invalid material quantity"},
      {"pieces with 1.5 delivered", materialJson(1, "3", "1.5", "0", "piece"), "Invalid material summary"},
      {"pieces whole", materialJson(1, "3", "2", "1", "piece"), ""},
      {"fractions of kilograms", materialJson(1, "0.5", "0.25", "0.125"), ""},
  };
  for (const Row& row : rows) {
    // Names the row in a failure report. EXPECT_EQ lets the loop go on, so one run reports every
    // failing row.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(materialFailure(row.value), row.failure);
  }
}

TEST(ProjectMaterialEvent, RevisionsAndCorrections) {
  const ProjectMaterialEvent delivery = ProjectMaterialEvent::fromJson(materialEventJson(1, 1, "2.5"));
  EXPECT_EQ(delivery.quantity.canonical(), "2.5");
  EXPECT_EQ(delivery.happenedOn, kit::Date(2026, 11, 3));
  // Revision 2 makes materialEventJson add a reason, which a corrected event must carry. Zero is
  // accepted here because a correction may cancel a recorded quantity; the same zero at revision 1
  // is refused in the second table.
  const Json correctedToZero = materialEventJson(1, 1, "0", "delivery", 2);
  EXPECT_EQ(eventFailure(correctedToZero), "");
  EXPECT_EQ(ProjectMaterialEvent::fromJson(correctedToZero).correctionReason, "Pomyłka w dostawie");
  // These rows need the base at revision 2, where a missing, blank or overlong reason is a text
  // error. At revision 1 the rule turns round and a reason that is present is the error.
  kit::testing::expectChangesRefused(
      correctedToZero,
      {
          {"no reason at revision 2", {"correctionReason"}, Json(nullptr), "Invalid material text"},
          {"blank reason", {"correctionReason"}, Json("  "), "Invalid material text"},
          {"reason of 2001", {"correctionReason"}, Json(std::string(2001, 'r')), "Invalid material text"},
      },
      eventFailure);
  // The base is a first revision without a reason. An absent day and an unreadable day have
  // separate messages, so a caller can tell them apart.
  kit::testing::expectChangesRefused(
      materialEventJson(1, 1),
      {
          {"zero at revision 1", {"quantity"}, Json("0"), "Invalid material quantity"},
          {"13 integer digits", {"quantity"}, Json("1000000000000"), "Material quantity exceeds range"},
          {"reason at revision 1", {"correctionReason"}, Json("why"), "Invalid event correction"},
          {"unknown kind", {"kind"}, Json("return"), "Invalid material event"},
          {"event id", {"eventId"}, Json("e"), "Invalid material identity"},
          {"padded event id", {"eventId"}, Json(testing::eventUuidOf(1) + "\n"), "Invalid material identity"},
          {"blank material id", {"materialId"}, Json("  "), "Invalid material identity"},
          {"no day", {"happenedOn"}, Json(nullptr), "Missing event date"},
          {"bad day", {"happenedOn"}, Json("3.11.2026"), "Invalid project date"},
          {"updated not a time", {"updatedAt"}, Json(nullptr), "Invalid material timestamp"},
      },
      eventFailure);
}

TEST(ProjectMaterialEvent, RequireParent) {
  const ProjectMaterial kg = ProjectMaterial::fromJson(materialJson(1));
  const ProjectMaterial pieces = ProjectMaterial::fromJson(materialJson(1, "3", "2", "1", "piece"));
  // An event carries no unit, so its reader accepts 0.5 whatever the material is. Only
  // requireParent, which sees the material, can refuse a part of a piece.
  const ProjectMaterialEvent half = ProjectMaterialEvent::fromJson(materialEventJson(1, 1, "0.5"));
  EXPECT_EQ(failureOf([&] { half.requireParent(kg); }), "");
  EXPECT_EQ(failureOf([&] { half.requireParent(pieces); }), "Invalid material event parent");
  // The event belongs to material 2 and has the default quantity of 2, a whole number, so the
  // material id alone causes the refusal.
  const ProjectMaterialEvent other = ProjectMaterialEvent::fromJson(materialEventJson(1, 2));
  EXPECT_EQ(failureOf([&] { other.requireParent(kg); }), "Invalid material event parent");
}

// Ids run on from first, so the list has no repeats and ends with id first + count - 1. The page
// rows rely on this: materials(50) ends with id 50, the one cursor it may carry.
std::vector<ProjectMaterial> materials(int count, int first = 1) {
  std::vector<ProjectMaterial> items;
  for (int i = 0; i < count; ++i) items.push_back(ProjectMaterial::fromJson(materialJson(first + i)));
  return items;
}

TEST(ProjectMaterialPage, PageRule) {
  struct Row {
    const char* name;
    std::vector<ProjectMaterial> items;
    std::optional<ProjectMaterialId> cursor;
    const char* failure;
  };
  std::vector<ProjectMaterial> repeated = materials(2);
  // The ids become 1, 2, 1. The repeat is not next to its twin, so comparing neighbours only would
  // miss it.
  repeated.push_back(repeated.front());
  // 50 items is the largest page and 51 is refused even without a cursor. The last row builds its
  // id with from, which lets malformed text through, so that the page constructor is what refuses
  // it. That text is not the last item's id either, and the identity message shows that the form
  // of the cursor is checked before its match.
  const Row rows[] = {
      {"empty last page", {}, std::nullopt, ""},
      {"full page with cursor", materials(50), testing::materialIdOf(50), ""},
      {"51 items", materials(51), std::nullopt, "Invalid material page"},
      {"repeated id", repeated, std::nullopt, "Invalid material page"},
      {"cursor not the last id", materials(3), testing::materialIdOf(1), "Invalid material page"},
      {"cursor on an empty page", {}, testing::materialIdOf(1), "Invalid material page"},
      {"cursor not an id", materials(1), ProjectMaterialId::from("after-1"), "Invalid material identity"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { ProjectMaterialPage page(row.items, row.cursor); }), row.failure);
  }
}

// The revision goes into both the entry and its snapshot, since the two must be equal. A row that
// wants them to differ edits one of them afterwards.
Json historyEntry(int revision, const char* command = "update", Json event = Json(nullptr)) {
  return Json{{"revision", revision},
              {"command", command},
              {"snapshot", materialJson(1, "10", "4", "1", "kg", "purchase", revision)},
              {"event", event},
              {"createdAt", "2026-11-02T09:30:00Z"}};
}

TEST(ProjectMaterialHistoryPage, OrderCursorAndEntries) {
  struct Row {
    const char* name;
    std::vector<Json> entries;
    std::optional<std::int64_t> next;
    const char* failure;
  };
  std::vector<Json> many;
  // Runs from 60 down to 10, which is 51 entries in valid descending order, so only the size can
  // be at fault.
  for (int r = 60; r > 9; --r) many.push_back(historyEntry(r));
  // Revisions must fall strictly but may skip numbers, as 7, 5, 2 does, and the cursor must equal
  // the last of them. The accepted delivery pairs an event at revision 1 with an entry at revision
  // 4: an event counts its own revisions, apart from the material's. Its material id, however,
  // must match the snapshot's.
  const Row rows[] = {
      {"7, 5, 2 with cursor 2", {historyEntry(7), historyEntry(5), historyEntry(2)}, 2, ""},
      {"7, 5, 6",
       {historyEntry(7), historyEntry(5), historyEntry(6)},
       std::nullopt,
       "Invalid material history"},
      {"repeated revision", {historyEntry(7), historyEntry(7)}, std::nullopt, "Invalid material history"},
      {"unknown command", {historyEntry(7, "delete")}, std::nullopt, "Invalid material history"},
      {"delivery with its event", {historyEntry(4, "delivery", materialEventJson(1, 1))}, std::nullopt, ""},
      {"event of another material",
       {historyEntry(4, "delivery", materialEventJson(1, 2))},
       std::nullopt,
       "Invalid material event parent"},
      {"snapshot revision differs",
       {jsonWith(historyEntry(4), {"snapshot", "revision"}, Json(3))},
       std::nullopt,
       "Invalid material history"},
      {"snapshot not an object",
       {jsonWith(historyEntry(4), {"snapshot"}, Json("x"))},
       std::nullopt,
       "Invalid material object"},
      {"created not a time",
       {jsonWith(historyEntry(4), {"createdAt"}, Json(1))},
       std::nullopt,
       "Invalid material timestamp"},
      {"revision 0",
       {jsonWith(historyEntry(4), {"revision"}, Json(0))},
       std::nullopt,
       "Invalid material revision"},
      {"cursor not the last", {historyEntry(7), historyEntry(5)}, 7, "Invalid history cursor"},
      {"cursor on empty", {}, 3, "Invalid history cursor"},
      {"51 entries", many, std::nullopt, "Material history too large"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { ProjectMaterialHistoryPage page(row.next, row.entries); }), row.failure);
  }
}

}  // namespace
}  // namespace talvaris::project_finance
