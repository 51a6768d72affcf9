// The display names and one-line descriptions of modules and module presets, and the mapping from a
// module or preset key to its display-name key.
//
//   talvaris::resolveModuleDisplayName(l10n, talvaris::displayNameKeyForModuleKey("devices"));  //
//   "Urządzenia"
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <string>
#include <string_view>

namespace talvaris {

class AppLocalizations;

// The display-name key of a module or preset key; any other key maps to itself.
std::string displayNameKeyForModuleKey(std::string_view moduleKey);
// The name for a display-name key; any other key comes back unchanged.
std::string resolveModuleDisplayName(const AppLocalizations& localizations, std::string_view displayNameKey);
// The one-sentence description of a module; the empty text for modules without one.
std::string resolveModuleDescription(const AppLocalizations& localizations, std::string_view moduleKey);

// The rows of module_display_name_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> moduleDisplayNameTextTable();

// The rows of module_description_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> moduleDescriptionTextTable();

}  // namespace talvaris
