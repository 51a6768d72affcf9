// The metadata payload: what changed is sent, what did not is left out, and the dirty rule.
#include "src/modules/project_documents/logic/document_metadata_payload.h"

#include <gtest/gtest.h>

#include "src/modules/project_documents/testing/project_document_json.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using namespace testing;

// Checks the payload builder and the dirty rule together, one table row per edit. Every row starts
// from the document built here, which has a stage, two purposes and two specialties, so that
// removing, replacing and keeping each of them can be tried. The loop at the end runs both
// functions on each row's choice and compares them with the row's expected payload and flag.
ProjectDocument filedDocument() {
  Json value = withMember(documentJson(1), "stage",
                          Json{{"itemId", stageUuidOf(1)}, {"title", "Etap 1"}, {"archived", false}});
  // Listed out of alphabetical order, and left out of the expected payload wherever the set is
  // unchanged.
  value = withMember(value, "purposes", Json::array({"project", "offer"}));
  // Specialty 2 comes before 1 on purpose of the check: the expected payload lists 1 first, so the
  // input order alone would not satisfy it.
  value =
      withMember(value, "specialties",
                 Json::array({Json{{"specialtyId", specialtyUuidOf(2)}, {"name", "B"}, {"archived", false}},
                              Json{{"specialtyId", specialtyUuidOf(1)}, {"name", "A"}, {"archived", true}}}));
  return ProjectDocument::fromJson(value);
}

TEST(DocumentMetadataPayload, SendsWhatChangedOnly) {
  const ProjectDocument document = filedDocument();
  // Each call takes a fresh choice from the document, so an edit made for one row cannot leak into
  // another.
  const auto with = [&](auto change) {
    MetadataChoice choice = MetadataChoice::of(document);
    change(choice);
    return choice;
  };
  const struct {
    const char* name;
    MetadataChoice choice;
    // Passed as `withSpecialties`; when false the payload shows no specialties, whatever the
    // choice holds.
    bool specialties;
    Json payload;
    // Kept apart from the payload because the two can disagree. With "  Plan 1 " the payload
    // equals the unchanged one after trimming, yet the choice is dirty because the titles are
    // compared untrimmed.
    bool dirty;
  } cases[] = {
      {"unchanged", MetadataChoice::of(document), false,
       Json{{"title", "Plan 1"}, {"kind", "documentation"}, {"sharedWithAssignees", false}}, false},
      {"unchanged with specialties", MetadataChoice::of(document), true,
       Json{{"title", "Plan 1"},
            {"kind", "documentation"},
            {"sharedWithAssignees", false},
            {"specialtyIds", Json::array({specialtyUuidOf(1), specialtyUuidOf(2)})}},
       false},
      {"spaces around the title", with([](MetadataChoice& c) { c.title = "  Plan 1 "; }), false,
       Json{{"title", "Plan 1"}, {"kind", "documentation"}, {"sharedWithAssignees", false}}, true},
      {"stage removed", with([](MetadataChoice& c) { c.stage.reset(); }), false,
       Json{{"title", "Plan 1"},
            {"kind", "documentation"},
            {"sharedWithAssignees", false},
            {"stageId", nullptr}},
       true},
      {"the same stage again", with([](MetadataChoice& c) {
         // A newly built reference with the same id counts as the same stage, so `stageId` is left
         // out and the choice stays clean.
         c.stage = projects::ProjectStageRef{.itemId = projects::ProjectWorkItemId::require(stageUuidOf(1)),
                                             .title = "Etap 1"};
       }),
       false, Json{{"title", "Plan 1"}, {"kind", "documentation"}, {"sharedWithAssignees", false}}, false},
      {"another stage", with([](MetadataChoice& c) {
         // Only the id reaches the payload; the title "Etap 2" does not.
         c.stage = projects::ProjectStageRef{.itemId = projects::ProjectWorkItemId::require(stageUuidOf(2)),
                                             .title = "Etap 2"};
       }),
       false,
       Json{{"title", "Plan 1"},
            {"kind", "documentation"},
            {"sharedWithAssignees", false},
            {"stageId", stageUuidOf(2)}},
       true},
      {"purposes changed", with([](MetadataChoice& c) {
         // The payload carries the whole new set, not the difference: "offer" was already on the
         // document and is sent again beside "visualization".
         c.purposes = {ProjectDocumentPurpose::visualization, ProjectDocumentPurpose::offer};
       }),
       false,
       Json{{"title", "Plan 1"},
            {"kind", "documentation"},
            {"sharedWithAssignees", false},
            {"purposes", Json::array({"offer", "visualization"})}},
       true},
      {"an agreement is never shared", with([](MetadataChoice& c) {
         // Both fields are set so that the false in the payload can come only from the agreement
         // rule, not from an unset flag.
         c.kind = ProjectDocumentKind::agreement;
         c.shared = true;
       }),
       false, Json{{"title", "Plan 1"}, {"kind", "agreement"}, {"sharedWithAssignees", false}}, true},
      {"a specialty unlinked", with([](MetadataChoice& c) {
         // One id is left against the document's two, so the size comparison alone makes this
         // dirty.
         c.specialtyIds.erase(projects::ProjectSpecialtyId::require(specialtyUuidOf(1)));
       }),
       true,
       Json{{"title", "Plan 1"},
            {"kind", "documentation"},
            {"sharedWithAssignees", false},
            {"specialtyIds", Json::array({specialtyUuidOf(2)})}},
       true},
      {"one specialty swapped for another", with([](MetadataChoice& c) {
         // Removing 1 and adding 3 keeps the size at two, so this row reaches the search by id.
         // Specialties are not requested here, so the payload looks unchanged while the flag is
         // true.
         c.specialtyIds.erase(projects::ProjectSpecialtyId::require(specialtyUuidOf(1)));
         c.specialtyIds.insert(projects::ProjectSpecialtyId::require(specialtyUuidOf(3)));
       }),
       false, Json{{"title", "Plan 1"}, {"kind", "documentation"}, {"sharedWithAssignees", false}}, true},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure message, since all rows share the same two expectations.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(buildMetadataPayload(document, c.choice, c.specialties), c.payload);
    EXPECT_EQ(metadataIsDirty(document, c.choice), c.dirty);
  }
}

}  // namespace
}  // namespace talvaris::project_documents
