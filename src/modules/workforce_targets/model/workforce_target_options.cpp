// The strict reader of a page of work targets.
#include "src/modules/workforce_targets/model/workforce_target_options.h"

#include "kit/core/errors.h"

namespace talvaris::workforce_targets {

// Turns a reply into a page or throws, never returning part of one. Shape is checked first, then
// the size, then each target's kind, and last the cursor, which needs the finished list.
WorkforceTargetOptions workforceTargetOptionsFromJson(const kit::Json& reply, std::string_view ns,
                                                      const OrganizationId& organizationId) {
  const kit::Json* available = reply.isObject() ? reply.find("available") : nullptr;
  const kit::Json* targets = reply.isObject() ? reply.find("targets") : nullptr;
  if (available == nullptr || !available->isBool() || targets == nullptr || !targets->isArray())
    throw kit::FormatError("Invalid target options");
  const auto refuse = [] { return kit::FormatError("Invalid target option scope"); };
  if (targets->size() > kTargetPageLimit) throw refuse();
  WorkforceTargetOptions page;
  page.available = available->asBool();
  for (const kit::Json& value : targets->elements()) {
    WorkTargetRef target = WorkTargetRef::fromJson(value, organizationId);
    if (target.ns != ns) throw refuse();
    page.targets.push_back(std::move(target));
  }
  const kit::Json* cursor = reply.find("nextCursor");
  if (cursor != nullptr && !cursor->isNull()) {
    // The empty test must precede back(), which needs at least one element. With targets 1 and 2
    // only the id of 2 is accepted, so the next page continues right after the last target shown.
    if (!cursor->isString() || page.targets.empty() || page.targets.back().subjectId != cursor->asString())
      throw refuse();
    page.nextCursor = std::string(cursor->asString());
  }
  return page;
}

}  // namespace talvaris::workforce_targets
