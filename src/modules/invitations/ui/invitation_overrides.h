// The invitation screens' bindings for the root scope: the root view's entry gate of "/activate".
#pragma once

#include <vector>

#include "kit/state/provider.h"

namespace talvaris::invitations {

std::vector<kit::Override> invitationProviderOverrides();

}  // namespace talvaris::invitations
