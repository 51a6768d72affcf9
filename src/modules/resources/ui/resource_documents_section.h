// ResourceDocumentsSection: "Documents and photos" of a resource: pages of its documents with their
// current versions and the organization's file budget, uploads of a new document or version (through the
// file picker, checked and verified by the store), downloads of verified versions into a file the user
// chooses, a document's versions, its title and category, archiving and restoring. A write whose outcome
// is unconfirmed stays pending with its request id and bytes, and "Check save again" re-sends exactly it.
//
//   make<ResourceDocumentsSection>(scope, resourceId, !record.isArchived(),
//   ResourceDocumentKind::documentation,
//                                  configureBudget);
#pragma once

#include <functional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/resources/logic/resources_providers.h"

namespace talvaris::resources {

class ResourceDocumentsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ResourceDocumentsSection(ResourceScope scope, ResourceId resourceId, bool writable,
                           ResourceDocumentKind initialKind, std::function<void()> configureBudget = {})
      : scope(std::move(scope)),
        resourceId(std::move(resourceId)),
        writable(writable),
        initialKind(initialKind),
        configureBudget(std::move(configureBudget)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const ResourceId resourceId;
  const bool writable;
  const ResourceDocumentKind initialKind;
  const std::function<void()> configureBudget;
};

}  // namespace talvaris::resources
