// The pure rules of the resource screens: the form's changes for a kind (only that kind's attributes,
// "address" first for a property, the structured address only when there is or was one, the device
// side's fields left out of a service-specialized resource), the request id that is kept while the same
// payload is retried, the reading's changes and which readings may still be corrected, the addresses the
// navigation hooks open (only UUID ids, every segment and value percent-encoded) and the save dialog's
// filter of a file name.
//
//   ResourceChanges changes = resourceFormChanges(form);
//   const std::string id = requestIds.forPayload(kit::json::compact(changes));
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/resources/model/resource_record.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::resources {

struct ResourceForm {
  bool creating = true;
  bool recordServiceSpecialized = false;  // an edited record of the device side
  bool recordHadAddress = false;          // the edited record had structured address components
  std::string name;
  ResourceKind kind = ResourceKind::equipment;
  ResourceTenure tenure = ResourceTenure::unknown;
  std::string status = "active";
  std::optional<ResourcePlaceId> placeId;
  std::optional<PostalAddress> address;         // the draft's components
  std::optional<std::string> formattedAddress;  // the draft's one-line form
  std::map<std::string, std::string> texts;     // attribute and field texts by key, as typed
  bool serviceFlag = false;
};

// The "create" or "update" changes, keys in the form's order.
kit::Json resourceFormChanges(const ResourceForm& form);

// The fields the form requires: the name, and with the service flag on a new resource, manufacturer,
// model and serial number. The keys whose trimmed text is empty.
std::vector<std::string> missingResourceFields(const ResourceForm& form);

// A request id per payload: the same payload text reuses the id of the previous attempt, a different one
// gets a new id from `makeId`.
class PayloadRequestId {
 public:
  explicit PayloadRequestId(std::function<std::string()> makeId);
  const std::string& forPayload(const std::string& payload);

 private:
  std::function<std::string()> makeId_;
  std::optional<std::string> payload_;
  std::string requestId_;
};

// A reading of the history object and whether it may be corrected: no other reading names it. A reading
// without an id is left out; a blank "supersedes_id" corrects nothing.
struct ResourceReading {
  ResourceReadingId id;
  std::string value, unit, recordedOn;
  std::optional<ResourceReadingId> supersedesId;
};
std::vector<ResourceReading> resourceReadingsOf(const kit::Json& history);
// The attributes that hold a day ("inspectionOn", "insuranceUntil").
bool isResourceDateField(std::string_view key);
// "YYYY-MM-DD" of a day that exists (not 2020-02-31).
bool isRealIsoDay(std::string_view text);
// The units a reading is recorded in, in the order offered; a new reading starts at the first ("km").
const std::vector<std::string>& resourceReadingUnits();
// The unit a reading dialog starts with: the corrected reading's, else "km".
std::string initialReadingUnit(const std::optional<ResourceReading>& corrected);
bool isReadingCorrectable(const ResourceReading& reading, const std::vector<ResourceReading>& readings);
// "value", "recordedOn", "unit" and, for a correction, "supersedesId" and "reason" (texts trimmed).
kit::Json readingChanges(const std::string& value, const std::string& recordedOn, const std::string& unit,
                         const std::optional<ResourceReading>& corrected, const std::string& reason);

// "/resources/<id>"; none unless the id is a UUID.
std::optional<std::string> resourceLocation(const ResourceId& resourceId);
// "/projects/<id>?organizationId=<organization>"; none unless both are UUIDs.
std::optional<std::string> projectLocation(const ProjectId& projectId, const OrganizationId& organizationId);

}  // namespace talvaris::resources
