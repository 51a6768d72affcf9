// Why a portal state is denied (kit::LoadPhase::denied): the acting person is not a customer with an
// access scope (forbidden), or the organization's portal module is not open to them (moduleDenied).
//
//   if (state.phase == kit::LoadPhase::denied && state.refusal == CustomerPortalRefusal::moduleDenied) ...
#pragma once

namespace talvaris::customer_portal {

enum class CustomerPortalRefusal { forbidden, moduleDenied };

}  // namespace talvaris::customer_portal
