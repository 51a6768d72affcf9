// The accounts and platform area of the local backend: the demo people, their profiles and preferences,
// the two organizations and their billing profiles, memberships, the platform operator's role, module
// configuration and member capabilities; the calls of sign-in, the personal account and the organization
// context.
#pragma once

#include "localbackend/local_area.h"

namespace talvaris::localbackend {

LocalArea accountsArea();

// Every module key of the product's catalogue, in catalogue order; the demo organizations enable them all.
const std::vector<std::string>& demoModuleKeys();
// Every member capability key of the product's catalogue.
const std::vector<std::string>& demoCapabilityKeys();

}  // namespace talvaris::localbackend
