// ResourceHistory: a resource's meter readings (with adding a reading and correcting one that no other
// reading corrects yet) and its revisions, loaded once per block; the workspace keys it by the resource's
// id and revision, so a saved reading starts a fresh block.
//
//   keyed<ResourceHistory>(Key(id + ":" + revision), scope, record, refresh);
#pragma once

#include <functional>

#include "kit/ui/consumer.h"
#include "src/modules/resources/logic/resources_providers.h"

namespace talvaris::resources {

class ResourceHistory final : public kit::ui::ConsumerStatefulWidget {
 public:
  ResourceHistory(ResourceScope scope, ResourceRecord record, std::function<void()> onChanged)
      : scope(std::move(scope)), record(std::move(record)), onChanged(std::move(onChanged)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const ResourceRecord record;
  const std::function<void()> onChanged;
};

}  // namespace talvaris::resources
