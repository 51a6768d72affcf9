// The extension value.
#include "src/platform/talvaris_extension.h"

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Validates an extension's version during construction and builds extended copies of existing
// extensions. Both public constructors end in the one taking Contents, where the check sits, and
// the copying methods go through it too. They append to a copy of the contents, so the original
// keeps its lists.
bool isSimpleSemVer(std::string_view text) {
  int parts = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      if (digits == 0 || parts == 2) return false;
      ++parts;
      digits = 0;
    } else {
      return false;
    }
  }
  // The last part needs digits as well, so "1.0." is refused.
  return parts == 2 && digits > 0;
}

TalvarisExtension::TalvarisExtension(ExtensionKey key) : TalvarisExtension(std::move(key), Contents{}) {}

TalvarisExtension::TalvarisExtension(ExtensionKey key, Contents contents)
    : key_(std::move(key)), contents_(std::move(contents)) {
  // Reads the member, since the parameter has already been moved from.
  if (!isSimpleSemVer(contents_.version)) {
    throw KernelArgumentError("version", contents_.version,
                              "version must be a plain SemVer major.minor.patch, e.g. 1.0.0");
  }
}

TalvarisExtension TalvarisExtension::withDashboardContributions(
    const std::vector<std::shared_ptr<const DashboardContribution>>& contributions) const {
  Contents copy = contents_;
  copy.dashboardContributions.insert(copy.dashboardContributions.end(), contributions.begin(),
                                     contributions.end());
  return TalvarisExtension(key_, std::move(copy));
}

TalvarisExtension TalvarisExtension::withNavigationItems(
    const std::vector<ModuleNavigationItem>& items) const {
  Contents copy = contents_;
  copy.navigationItems.insert(copy.navigationItems.end(), items.begin(), items.end());
  return TalvarisExtension(key_, std::move(copy));
}

}  // namespace talvaris
