// The resource and reference readers: each rule of the record in its order, the attributes per kind,
// the kept and dropped fields.
#include "src/modules/resources/model/resource_record.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "src/modules/resources/testing/resource_json.h"

namespace talvaris::resources {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using kit::testing::jsonWithout;
using testing::resourceJson;

// Returns the refusal's message, or an empty string when the record is accepted. It catches
// std::exception rather than kit::FormatError because the date-time parser may throw an error of
// its own.
std::string readFailure(const Json& value) {
  try {
    (void)ResourceRecord::fromJson(value);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Apart from the unchanged valid records, each row alters one member of a valid one. A single rule
// is thus in play, and the expected message shows which check answered; an empty outcome means the
// record is accepted.
TEST(ResourceRecordReader, RefusesEachBrokenRuleWithItsMessage) {
  struct Row {
    const char* name;
    Json value;
    std::string outcome;
  };
  const Json equipment = resourceJson(1);
  // A second base is needed for the specialization rule, since the keys allowed depend on the
  // kind.
  const Json vehicle = resourceJson(1, "vehicle");
  const Row rows[] = {
      {"a valid equipment", equipment, ""},
      {"a valid vehicle", vehicle, ""},
      {"a valid property", resourceJson(1, "property"), ""},
      {"schema 2", jsonWith(equipment, {"schemaVersion"}, 2), "Unsupported resource schema"},
      {"no schema", jsonWithout(equipment, {"schemaVersion"}), "Unsupported resource schema"},
      {"revision 0", jsonWith(equipment, {"revision"}, 0), "Invalid resource revision or attributes"},
      {"a text revision", jsonWith(equipment, {"revision"}, "3"), "Invalid resource revision or attributes"},
      {"a number attribute", jsonWith(equipment, {"attributes", "equipmentType"}, 5),
       "Invalid resource revision or attributes"},
      {"a null attribute", jsonWith(equipment, {"attributes", "equipmentType"}, nullptr), ""},
      {"attributes not an object", jsonWith(equipment, {"attributes"}, Json::array()),
       "Invalid resource revision or attributes"},
      {"an unknown kind", jsonWith(equipment, {"kind"}, "boat"), "Unknown resource classification"},
      {"an unknown tenure", jsonWith(equipment, {"tenure"}, "stolen"), "Unknown resource classification"},
      {"status lost", jsonWith(equipment, {"status"}, "lost"), "Invalid resource condition or name"},
      {"a name of 240", jsonWith(equipment, {"name"}, std::string(240, 'a')), ""},
      {"a name of 240 Polish letters",
       jsonWith(equipment, {"name"},
                [] {
                  std::string text;
                  // "ł" takes two bytes in UTF-8 but one UTF-16 unit, so this name is 480 bytes
                  // long and exactly 240 units. A limit counted in bytes would refuse it.
                  for (int i = 0; i < 240; ++i) text += "ł";
                  return Json(text);
                }()),
       ""},
      {"a name of 241", jsonWith(equipment, {"name"}, std::string(241, 'a')),
       "Invalid resource condition or name"},
      {"a name of blanks", jsonWith(equipment, {"name"}, "   "), "Invalid resource name"},
      {"a vehicle with an address", jsonWith(vehicle, {"attributes", "address"}, "Długa 5"),
       "Invalid resource specialization"},
      {"an equipment with an inspection date",
       jsonWith(equipment, {"attributes", "inspectionOn"}, "2027-01-01"), ""},
      {"archivedAt a number", jsonWith(equipment, {"archivedAt"}, 5), "Invalid resource archivedAt"},
      {"a blank id", jsonWith(equipment, {"id"}, " "), "Invalid resource id"},
      {"no organization", jsonWithout(equipment, {"organizationId"}), "Invalid resource organizationId"},
      {"a blank organization", jsonWith(equipment, {"organizationId"}, "\t"),
       "Invalid resource organizationId"},
      {"an organization as a number", jsonWith(equipment, {"organizationId"}, 7),
       "Invalid resource organizationId"},
      {"a blank placeId", jsonWith(equipment, {"placeId"}, " "), "Invalid resource placeId"},
      {"placeId a number", jsonWith(equipment, {"placeId"}, 3), "Invalid resource placeId"},
      {"a null placeId", jsonWith(equipment, {"placeId"}, nullptr), ""},
      {"no updatedAt", jsonWithout(equipment, {"updatedAt"}), "Invalid resource updatedAt"},
      {"serviceSpecialization as text", jsonWith(equipment, {"serviceSpecialization"}, "true"),
       "Invalid resource serviceSpecialization"},
      {"no canArchive", jsonWithout(equipment, {"canArchive"}), "Invalid resource canArchive"},
      {"notes a number", jsonWith(equipment, {"notes"}, 1), "Invalid resource notes"},
      {"ownerPartyId a number", jsonWith(equipment, {"ownerPartyId"}, 7), "Invalid resource ownerPartyId"},
      {"ownerPartyId a text", jsonWith(equipment, {"ownerPartyId"}, "p-1"), ""},
      {"addressComponents a text", jsonWith(equipment, {"addressComponents"}, "Długa"),
       "Invalid postal address"},
  };
  for (const Row& row : rows) {
    // Adds the row's name to a failed expectation, which would otherwise show only the two
    // messages.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readFailure(row.value), row.outcome);
  }
}

// Expects some refusal without fixing its text, because the message belongs to the date-time
// parser and not to the record reader.
TEST(ResourceRecordReader, UnparsableTimestampsRejectTheRecord) {
  EXPECT_NE(readFailure(jsonWith(resourceJson(1), {"updatedAt"}, "yesterday")), "");
  // "soon" is text, so it passes the type check on archivedAt and fails only when it is parsed,
  // after updatedAt has been accepted.
  EXPECT_NE(readFailure(jsonWith(resourceJson(1), {"archivedAt"}, "soon")), "");
}

TEST(ResourceRecordReader, KeepsTheFieldsAsSent) {
  // The padding shows that the name is tested for blankness but stored untrimmed, in contrast to
  // the padded placeId set further down.
  Json value = jsonWith(resourceJson(4, "property"), {"name"}, "  Hala  ");
  value = jsonWith(value, {"archivedAt"}, "2026-11-05T08:00:00Z");
  value = jsonWith(value, {"serviceSpecialization"}, true);
  value = jsonWith(value, {"placeLabel"}, "Magazyn A");
  value = jsonWith(value, {"placeId"}, " place-1 ");
  // The record has no member for this value, so nothing below compares it; it is here to show that
  // a text ownerPartyId does not stop the read.
  value = jsonWith(value, {"ownerPartyId"}, "party-1");
  value = jsonWith(value, {"addressComponents"}, Json{{"street", "Długa"}, {"city", "Warszawa"}});
  const ResourceRecord record = ResourceRecord::fromJson(value);
  EXPECT_EQ(record.name, "  Hala  ");
  EXPECT_EQ(record.kind, ResourceKind::property);
  EXPECT_EQ(record.tenure, ResourceTenure::owned);
  // Not set in this test: the revision comes from the resourceJson fixture, as do the tenure, the
  // inventory number and the attributes.
  EXPECT_EQ(record.revision, 3);
  EXPECT_TRUE(record.isArchived());
  EXPECT_TRUE(record.serviceSpecialization);
  EXPECT_FALSE(record.legacyOrigin);
  EXPECT_EQ(record.placeLabel, "Magazyn A");
  EXPECT_EQ(record.placeId, ResourcePlaceId::require("place-1"));  // trimmed at the reader
  EXPECT_EQ(record.inventoryNumber, "INV-4");
  // The size is asserted first because the next line indexes the vector, which would be undefined
  // on an empty one.
  ASSERT_EQ(record.attributes.size(), 2u);
  EXPECT_EQ(record.attributes[0].first, "address");
  EXPECT_EQ(record.attribute("area"), "120");
  // ASSERT ends the test here if the address is missing, so the arrow on the next line never
  // dereferences an empty optional.
  ASSERT_TRUE(record.addressComponents.has_value());
  EXPECT_EQ(record.addressComponents->component("city"), "Warszawa");
}

TEST(ResourceReferenceReader, NeedsANamespaceATargetALabelAndARevision) {
  // Each row below starts from this reference, and all but the first change it, so a refusal can
  // be traced to the altered member.
  const Json valid{{"namespace", "projects"}, {"targetId", "p-1"}, {"label", "Hala"}, {"revision", 1}};
  struct Row {
    const char* name;
    Json value;
    bool accepted;
  };
  // Labels and targets follow different rules. The label " " is accepted because only an empty one
  // is refused, while a blank target yields no id. A padded target passes because the id is
  // trimmed.
  const Row rows[] = {
      {"valid", valid, true},
      {"a worker", jsonWith(valid, {"namespace"}, "workers"), true},
      {"customers", jsonWith(valid, {"namespace"}, "customers"), false},
      {"an empty label", jsonWith(valid, {"label"}, ""), false},
      {"a blank label", jsonWith(valid, {"label"}, " "), true},
      {"revision 0", jsonWith(valid, {"revision"}, 0), false},
      {"no target", jsonWithout(valid, {"targetId"}), false},
      {"a blank target", jsonWith(valid, {"targetId"}, " \t"), false},
      {"a padded target", jsonWith(valid, {"targetId"}, " p-1 "), true},
      {"a blank worker", jsonWith(jsonWith(valid, {"namespace"}, "workers"), {"targetId"}, " "), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string failure;
    try {
      (void)ResourceReference::fromJson(row.value);
    } catch (const kit::FormatError& e) {
      // Only kit::FormatError is turned into a message. An exception of another type would leave
      // the loop and fail the test, so the error type is checked as well.
      failure = e.what();
    }
    // All refused rows expect the same text, since the reader makes one combined check and does
    // not say which member was wrong.
    EXPECT_EQ(failure, row.accepted ? "" : "Invalid resource reference");
  }
}

TEST(ResourceReferenceReader, ReadsTheTargetOfItsNamespaceTrimmed) {
  const Json project{{"namespace", "projects"}, {"targetId", " p-1\t"}, {"label", "Hala"}, {"revision", 1}};
  const ResourceReference read = ResourceReference::fromJson(project);
  // Must stop the test on null, because the next line dereferences the pointer; project() is null
  // when the target holds a worker.
  ASSERT_NE(read.target.project(), nullptr);
  EXPECT_EQ(*read.target.project(), ProjectId::require("p-1"));
  EXPECT_EQ(read.target.idText(), "p-1");
  // Reuses the same JSON with only the namespace changed, so any difference between the two
  // targets comes from the id type chosen, not from the text "p-1".
  const ResourceReference worker = ResourceReference::fromJson(jsonWith(project, {"namespace"}, "workers"));
  EXPECT_EQ(worker.target, ResourceLinkTarget(workforce::WorkerId::require("p-1")));
  EXPECT_STREQ(worker.target.namespaceName(), "workers");
  EXPECT_NE(worker.target, read.target);  // the same text in two namespaces names two cards
}

}  // namespace
}  // namespace talvaris::resources
