// The pure rules of the resource screens: the form's changes per kind, the required fields, the request id
// per payload, the correctable readings and their changes, the navigation addresses and the save filter.
#include "src/modules/resources/logic/resource_commands.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"

namespace talvaris::resources {
namespace {

using kit::Json;

// One form with texts of several kinds mixed together: vehicle texts, an equipment-only one,
// padded values and a blank. The tests below change its kind or flags and see which texts survive.
ResourceForm vehicleForm() {
  ResourceForm form;
  form.name = "  Ford  ";
  form.kind = ResourceKind::vehicle;
  form.tenure = ResourceTenure::leased;
  form.texts = {{"vin", " WF0XXXTTGXKY12345 "}, {"registration", "WX 1"}, {"inspectionOn", "2027-01-01"},
                {"equipmentType", "Koparka"},   {"notes", "  "},          {"manufacturer", "Ford"}};
  return form;
}

TEST(ResourceFormChanges, SendOnlyTheCurrentKindsAttributes) {
  const Json vehicle = resourceFormChanges(vehicleForm());
  // The whole object is compared, so a leaked "equipmentType" would fail here. "insuranceUntil"
  // and "fuel" have no text in the form and are still sent, as null.
  EXPECT_EQ(vehicle["attributes"], (Json{{"vin", "WF0XXXTTGXKY12345"},
                                         {"registration", "WX 1"},
                                         {"inspectionOn", "2027-01-01"},
                                         {"insuranceUntil", nullptr},
                                         {"fuel", nullptr}}));
  EXPECT_EQ(vehicle["name"], Json("Ford"));
  EXPECT_EQ(vehicle["tenure"], Json("leased"));
  // The notes were two spaces: a text that is empty after trimming is sent as null, not as "".
  EXPECT_EQ(vehicle["notes"], Json(nullptr));
  EXPECT_EQ(vehicle["manufacturer"], Json("Ford"));
  EXPECT_EQ(vehicle["serviceSpecialization"], Json(false));
  // The key is absent, not null, because the form has no structured address and the record never
  // had one.
  EXPECT_EQ(vehicle.find("addressComponents"), nullptr);

  ResourceForm property = vehicleForm();
  property.kind = ResourceKind::property;
  // The vehicle's texts stay in the map when the kind changes, as after a switch of kind in the
  // form.
  property.texts["area"] = "120";
  property.formattedAddress = "Długa 5, Warszawa";
  const Json changes = resourceFormChanges(property);
  const Json& attributes = changes["attributes"];
  // An exact count shows that the leftover vehicle texts add nothing. As an assertion it also
  // stops the test before the index access below when the list is short.
  ASSERT_EQ(attributes.members().size(), 5u);
  EXPECT_EQ(attributes.members()[0].key, "address");
  // The value comes from the draft's one-line form, not from the typed texts, which hold no
  // "address".
  EXPECT_EQ(attributes["address"], Json("Długa 5, Warszawa"));
  EXPECT_EQ(attributes["area"], Json("120"));
  EXPECT_EQ(attributes.find("vin"), nullptr);
  EXPECT_EQ(attributes.find("inspectionOn"), nullptr);
}

// Three answers must stay apart: no key, a key with null and a key with components.
TEST(ResourceFormChanges, SendTheStructuredAddressOnlyWhenThereIsOrWasOne) {
  struct Row {
    const char* name;
    bool hadAddress;
    std::optional<PostalAddress> address;
    // The outer optional tells whether the key is sent, the inner Json what it holds, so
    // Json(nullptr) means a key that is present with null.
    std::optional<Json> sent;  // none: the key is absent
  };
  const Row rows[] = {
      {"never an address", false, std::nullopt, std::nullopt},
      {"a cleared address", true, std::nullopt, Json(nullptr)},
      {"a new address", false, PostalAddress::fromComponents({{"city", "Łódź"}}), Json{{"city", "Łódź"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResourceForm form;
    form.name = "Hala";
    form.kind = ResourceKind::property;
    form.recordHadAddress = row.hadAddress;
    form.address = row.address;
    const Json changes = resourceFormChanges(form);
    const Json* sent = changes.find("addressComponents");
    // Both sides must agree here before the next line dereferences the two of them.
    ASSERT_EQ(sent != nullptr, row.sent.has_value());
    if (sent) EXPECT_EQ(*sent, *row.sent);
  }
}

TEST(ResourceFormChanges, LeaveTheDeviceSidesFieldsOutOfAServiceResource) {
  ResourceForm form = vehicleForm();
  // The service flag of a record describes one that is already saved, so the form is also switched
  // from creating to editing.
  form.creating = false;
  form.recordServiceSpecialized = true;
  const Json changes = resourceFormChanges(form);
  // These keys must be missing, not null. "manufacturer" has a text in this form and still has to
  // stay out.
  for (const char* key : {"manufacturer", "model", "serialNumber", "status", "serviceSpecialization"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(changes.find(key), nullptr);
  }
  // The form has no text under this key, so the check shows that the rest of the shared fields are
  // sent even when empty.
  EXPECT_NE(changes.find("inventoryNumber"), nullptr);
}

TEST(ResourceFormChanges, RequireTheServiceFieldsOnlyWithTheServiceFlag) {
  ResourceForm form;
  form.name = " ";
  // A name of one space counts as missing, and without the service flag nothing else is required.
  EXPECT_EQ(missingResourceFields(form), (std::vector<std::string>{"name"}));
  form.name = "Kocioł";
  form.serviceFlag = true;
  // "model" is blank and "serialNumber" is not in the map at all: both count as missing, and the
  // result lists them in the form's order.
  form.texts = {{"manufacturer", "Viessmann"}, {"model", " "}};
  EXPECT_EQ(missingResourceFields(form), (std::vector<std::string>{"model", "serialNumber"}));
  // The same texts pass once the form edits a record, since the service fields are required only
  // on a new resource.
  form.creating = false;
  EXPECT_TRUE(missingResourceFields(form).empty());
}

TEST(PayloadRequestId, KeepsTheIdWhileThePayloadIsUnchanged) {
  int made = 0;
  // The counter is captured by reference, so it must outlive `ids`. Its number in the id shows how
  // often an id was really made.
  PayloadRequestId ids([&made] { return "r-" + std::to_string(++made); });
  EXPECT_EQ(ids.forPayload("{\"a\":1}"), "r-1");
  EXPECT_EQ(ids.forPayload("{\"a\":1}"), "r-1");
  EXPECT_EQ(ids.forPayload("{\"a\":2}"), "r-2");
  // Only the last payload is remembered: going back to the first one makes "r-3" and does not
  // bring "r-1" back.
  EXPECT_EQ(ids.forPayload("{\"a\":1}"), "r-3");
}

TEST(ResourceReadings, OnlyAnUncorrectedReadingMayBeCorrected) {
  // "r2" corrects "r1", so "r1" is named by another reading and closed to correction, while "r2"
  // is named by none and stays open.
  const Json history{{"readings", Json::array({Json{{"id", "r1"},
                                                    {"value", "10"},
                                                    {"unit", "km"},
                                                    {"recorded_on", "2026-10-01"},
                                                    {"supersedes_id", nullptr}},
                                               Json{{"id", "r2"},
                                                    {"value", "9"},
                                                    {"unit", "km"},
                                                    {"recorded_on", "2026-10-01"},
                                                    {"supersedes_id", "r1"}}})}};
  const std::vector<ResourceReading> readings = resourceReadingsOf(history);
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[1].supersedesId, ResourceReadingId::require("r1"));
  EXPECT_FALSE(isReadingCorrectable(readings[0], readings));
  EXPECT_TRUE(isReadingCorrectable(readings[1], readings));
  // Without a corrected reading the reason is dropped even when one is given, and "supersedesId"
  // is absent.
  EXPECT_EQ(readingChanges(" 12 ", " 2026-11-01 ", "h", std::nullopt, "ignored"),
            (Json{{"value", "12"}, {"recordedOn", "2026-11-01"}, {"unit", "h"}}));
  // The correction names the reading passed in, "r2", and not the "r1" which that reading itself
  // corrects.
  EXPECT_EQ(readingChanges("8", "2026-10-01", "km", readings[1], " typo "),
            (Json{{"value", "8"},
                  {"recordedOn", "2026-10-01"},
                  {"unit", "km"},
                  {"supersedesId", "r2"},
                  {"reason", "typo"}}));
}

// A reading's ids are typed where the history is read: one without an id is not listed (it could not be
// corrected by id), a blank "supersedes_id" names no reading, padded ids are trimmed.
TEST(ResourceReadings, TheIdsAreCheckedWhereTheHistoryIsRead) {
  struct Row {
    const char* name;
    Json id;
    Json supersedes;
    std::optional<std::string> listed;  // the id read, none when left out
    std::optional<std::string> corrects;
  };
  // Ids are trimmed first, so "  " ends up as no id. The number 7 is not turned into "7": that
  // reading is left out as well.
  const std::vector<Row> rows{{"an id", "r1", nullptr, "r1", std::nullopt},
                              {"a padded id and correction", " r2\t", " r1 ", "r2", "r1"},
                              {"a blank id", "  ", nullptr, std::nullopt, std::nullopt},
                              {"no id", nullptr, nullptr, std::nullopt, std::nullopt},
                              {"a number for an id", 7, nullptr, std::nullopt, std::nullopt},
                              {"a blank correction", "r3", " ", "r3", std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Json history{{"readings", Json::array({Json{{"id", row.id},
                                                      {"value", "10"},
                                                      {"unit", "km"},
                                                      {"recorded_on", "2026-10-01"},
                                                      {"supersedes_id", row.supersedes}}})}};
    const std::vector<ResourceReading> readings = resourceReadingsOf(history);
    ASSERT_EQ(readings.size(), row.listed ? 1u : 0u);
    // A reading that is left out gives an empty list, so the checks on the first element must be
    // skipped.
    if (!row.listed) continue;
    EXPECT_EQ(readings[0].id, ResourceReadingId::require(*row.listed));
    // The explicit std::optional gives both branches of the conditional a common type with
    // std::nullopt.
    EXPECT_EQ(readings[0].supersedesId,
              row.corrects ? std::optional(ResourceReadingId::require(*row.corrects)) : std::nullopt);
  }
}

TEST(ResourceLocations, OpenOnlyUuidsAndEncodeEverything) {
  const std::string id = "9a8b7c6d-1e2f-4a3b-8c4d-000000000001";
  const std::string org = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
  // The id types accept any of the texts used below, "../settings" included, so the refusals come
  // from the location functions and not from building the ids.
  const auto resource = [](const std::string& text) { return resourceLocation(ResourceId::require(text)); };
  const auto organization = [](const std::string& text) { return OrganizationId::require(text); };
  EXPECT_EQ(resource(id), "/resources/" + id);
  EXPECT_EQ(resource("../settings"), std::nullopt);
  // The whole text has to be a UUID; one that merely starts with a UUID is refused.
  EXPECT_EQ(resource(id + "?x=1"), std::nullopt);
  const auto project = [](const std::string& text) { return ProjectId::require(text); };
  EXPECT_EQ(projectLocation(project(id), organization(org)), "/projects/" + id + "?organizationId=" + org);
  // Each of the two ids is checked on its own: here only the organization is bad, in the next case
  // only the project.
  EXPECT_EQ(projectLocation(project(id), organization("o1&admin=1")), std::nullopt);
  EXPECT_EQ(projectLocation(project("p/1"), organization(org)), std::nullopt);
}

}  // namespace
}  // namespace talvaris::resources
