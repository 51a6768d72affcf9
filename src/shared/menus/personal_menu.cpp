// The personal menu's entries.
#include "src/shared/menus/personal_menu.h"

namespace talvaris {

namespace {

// Keeps two ready menu lists, one for members and one for platform owners, and hands out a
// reference to the one that fits the flag. The builder appends in display order, so the order of
// its statements is the order of the menu.
std::vector<PersonalMenuEntry> buildPersonalMenu(bool isPlatformOwner) {
  std::vector<PersonalMenuEntry> entries{
      {PersonalDestination::website, "website", "public"},
      {PersonalDestination::organizations, "organizations", "business"},
      {PersonalDestination::industrialNetwork, "Industrial Network", "hub"},
      {PersonalDestination::tools, "Tools", "design_services"},
      {PersonalDestination::invitations, "invitations", "mail"},
      {PersonalDestination::settings, "settings", "manage_accounts"},
      {PersonalDestination::security, "security", "verified_user"},
      {PersonalDestination::appearance, "appearance", "palette"},
      {PersonalDestination::language, "language", "language"},
      {PersonalDestination::help, "help", "help"},
  };
  if (isPlatformOwner)
    entries.push_back({PersonalDestination::administration, "administration", "admin_panel_settings"});
  // Added after the conditional entry to stay last: at index 10 for a member, at index 11 for an
  // owner.
  entries.push_back({PersonalDestination::logout, "logout", "logout"});
  return entries;
}

}  // namespace

const std::vector<PersonalMenuEntry>& personalMenuEntries(bool isPlatformOwner) {
  // Both lists are built on the first call, whichever is asked for, and live until the program
  // ends, so callers may hold the reference.
  static const std::vector<PersonalMenuEntry> kMember = buildPersonalMenu(false);
  static const std::vector<PersonalMenuEntry> kOwner = buildPersonalMenu(true);
  return isPlatformOwner ? kOwner : kMember;
}

}  // namespace talvaris
