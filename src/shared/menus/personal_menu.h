// The personal account menu's entries, in their order; the administration entry only for a platform
// owner, sign-out always last. Labels are text-table keys (the "Industrial Network" and "Tools" keys are
// shown as the shell decides).
//
//   for (const talvaris::PersonalMenuEntry& e : talvaris::personalMenuEntries(isPlatformOwner)) ...
#pragma once

#include <string_view>
#include <vector>

namespace talvaris {

enum class PersonalDestination {
  website,
  organizations,
  industrialNetwork,
  tools,
  invitations,
  settings,
  security,
  appearance,
  language,
  help,
  administration,
  logout
};

struct PersonalMenuEntry {
  PersonalDestination destination;
  std::string_view labelKey;
  std::string_view icon;  // a Material icon name
  friend bool operator==(const PersonalMenuEntry&, const PersonalMenuEntry&) = default;
};

const std::vector<PersonalMenuEntry>& personalMenuEntries(bool isPlatformOwner);

}  // namespace talvaris
