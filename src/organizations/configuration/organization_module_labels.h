// The visible reason and status texts of one module row, in Polish, English and German (any other
// language code gives German).
//
//   talvaris::organizationModuleStatusLabel("en", row);   // "Available in this organization"
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "src/organizations/configuration/organization_module_configuration_projection.h"

namespace talvaris {

std::string organizationModuleReasonLabel(std::string_view languageCode,
                                          const OrganizationModuleConfigurationItem& row,
                                          OrganizationModuleAssignmentKind assignmentKind,
                                          const std::function<std::string(const ModuleKey&)>& nameOf);
std::string organizationModuleStatusLabel(std::string_view languageCode,
                                          const OrganizationModuleConfigurationItem& row);

}  // namespace talvaris
