// The project filter's selection and hash.
#include "src/modules/projects/data/project_store.h"

#include "kit/state/provider.h"

namespace talvaris::projects {

bool ProjectFilter::hasSelection() const {
  return !searchText.empty() || status || customerId || categoryId || dueFrom || dueUntil || includeArchived;
}

// An unset status hashes as -1 and an unset due date as -1000000. The hash covers the same seven
// fields that the defaulted == compares, so equal filters hash alike.
std::size_t ProjectFilterHash::operator()(const ProjectFilter& filter) const {
  return kit::hashValues(
      filter.searchText, filter.status ? static_cast<int>(*filter.status) : -1, filter.customerId,
      filter.categoryId, filter.dueFrom ? filter.dueFrom->daysSinceEpoch() : -1000000,
      filter.dueUntil ? filter.dueUntil->daysSinceEpoch() : -1000000, filter.includeArchived);
}

}  // namespace talvaris::projects
