// The typed ids the resources module owns, in the form of src/core/ids.h: checked once where their text
// enters (a reply, a route) and passed on as they are. A resource's own id is the shared ResourceId.
//
//   const std::optional<talvaris::resources::ResourcePlaceId> place =
//   talvaris::resources::ResourcePlaceId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::resources {

struct ResourcePlaceIdTag;
struct ResourceLinkIdTag;
struct ResourceDocumentIdTag;
struct ResourceReadingIdTag;

// A place (site or room) resources stand at.
using ResourcePlaceId = TypedId<ResourcePlaceIdTag>;
// One link of a resource to a project or worker card.
using ResourceLinkId = TypedId<ResourceLinkIdTag>;
// A document kept on a resource.
using ResourceDocumentId = TypedId<ResourceDocumentIdTag>;
// One stored version of such a document: the transfer layer's shared version id.
using ResourceDocumentVersionId = DocumentVersionId;
// A meter reading in a resource's history.
using ResourceReadingId = TypedId<ResourceReadingIdTag>;

}  // namespace talvaris::resources
