// The resource registry's values as the backend sends them: ResourceRecord (one piece of equipment,
// vehicle or property, with its strict reader), a page of them, places, the receipt of a command, the
// link targets (ResourceReference) and the links of a resource. All are immutable values.
//
//   talvaris::resources::ResourceRecord r = talvaris::resources::ResourceRecord::fromJson(reply);
//   if (r.serviceSpecialization) ...   // manufacturer, model, serial number and status belong to devices
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/modules/resources/model/resource_ids.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::resources {

enum class ResourceKind { equipment, vehicle, property };
enum class ResourceTenure { unknown, owned, leased, rented, borrowed, other };

// In display order.
std::span<const ResourceKind> resourceKinds();
std::span<const ResourceTenure> resourceTenures();
// "active", "inactive", "service", "broken", "retired".
std::span<const std::string_view> resourceStatuses();
// The attribute keys a kind allows, in form order ("address" first for a property).
std::span<const std::string_view> resourceAttributeKeys(ResourceKind kind);

const char* resourceKindName(ResourceKind kind);
const char* resourceTenureName(ResourceTenure tenure);
std::optional<ResourceKind> resourceKindNamed(std::string_view name);
std::optional<ResourceTenure> resourceTenureNamed(std::string_view name);

// Kind-specific attributes in the order the record holds them; a value is text or null.
using ResourceAttributes = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ResourceRecord {
  ResourceId id;
  OrganizationId organizationId;
  std::string name;  // as sent
  std::string status;
  ResourceKind kind = ResourceKind::equipment;
  ResourceTenure tenure = ResourceTenure::unknown;
  std::int64_t revision = 1;
  std::optional<kit::DateTime> archivedAt;
  bool serviceSpecialization = false;
  bool legacyOrigin = false;
  bool canManage = false;
  bool canArchive = false;
  std::optional<std::string> manufacturer;
  std::optional<std::string> model;
  std::optional<std::string> serialNumber;
  std::optional<std::string> inventoryNumber;
  std::optional<std::string> notes;
  std::optional<ResourcePlaceId> placeId;
  std::optional<std::string> placeLabel;
  ResourceAttributes attributes;
  std::optional<PostalAddress> addressComponents;

  bool isArchived() const { return archivedAt.has_value(); }
  // The attribute's value; none when absent or null.
  std::optional<std::string> attribute(std::string_view key) const;

  // The strict reader; the first broken rule throws kit::FormatError ("Unsupported resource schema",
  // "Invalid resource revision or attributes", ..., or the date-time parser's own error).
  static ResourceRecord fromJson(const kit::Json& value);
};

struct ResourcePage {
  std::vector<ResourceRecord> items;     // at most 50
  std::optional<ResourceId> nextCursor;  // the last item's id when a further page exists
  bool readOnly = false;                 // passed through from the backend
};

struct ResourcePlace {
  ResourcePlaceId id;
  std::string name;
  friend bool operator==(const ResourcePlace&, const ResourcePlace&) = default;
};

struct ResourceReceipt {
  ResourceId resourceId;
};

// What a resource links to: a project or a worker card.
class ResourceLinkTarget {
 public:
  ResourceLinkTarget(ProjectId project) : id_(std::move(project)) {}
  ResourceLinkTarget(workforce::WorkerId worker) : id_(std::move(worker)) {}
  // The target named by a namespace ("projects", "workers") and an id's text, trimmed; none for another
  // namespace or a blank id.
  static std::optional<ResourceLinkTarget> from(std::string_view namespaceName, std::string_view id);

  const char* namespaceName() const;
  // The id as sent to the backend.
  const std::string& idText() const;
  const ProjectId* project() const { return std::get_if<ProjectId>(&id_); }
  const workforce::WorkerId* worker() const { return std::get_if<workforce::WorkerId>(&id_); }

  friend bool operator==(const ResourceLinkTarget&, const ResourceLinkTarget&) = default;

 private:
  std::variant<ProjectId, workforce::WorkerId> id_;
};

// A project or worker card as a link target.
struct ResourceReference {
  ResourceLinkTarget target;
  std::string label;

  // One combined check, else kit::FormatError "Invalid resource reference".
  static ResourceReference fromJson(const kit::Json& value);
  friend bool operator==(const ResourceReference&, const ResourceReference&) = default;
};

// One link of a resource; the reference is present exactly when the person may see the target.
struct ResourceLink {
  ResourceLinkId id;
  std::string namespaceName;
  std::optional<ResourceReference> reference;
};

bool isResourceNamespace(std::string_view name);

}  // namespace talvaris::resources
