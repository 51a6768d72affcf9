// The people of the local backend's demo world, with the passwords a newcomer signs in with. Demo data of
// this development server only: the application knows none of them.
#pragma once

#include <array>

#include "localbackend/demo_ids.h"

namespace talvaris::localbackend::demo {

struct DemoAccount {
  const char* id;
  const char* email;
  const char* password;
  const char* firstName;
  const char* lastName;
  const char* what;  // shown beside the account when the server starts
};

inline constexpr std::array<DemoAccount, 4> kAccounts = {{
    {kOwnerId, "owner@demo.talvaris.test", "demo-owner-1", "Olga", "Nowak",
     "owner of both demo organizations"},
    {kMemberId, "member@demo.talvaris.test", "demo-member-1", "Marek", "Wiśniewski",
     "member of the first demo organization, a worker assigned to a project"},
    {kPlatformOperatorId, "operator@demo.talvaris.test", "demo-operator-1", "Piotr", "Zieliński",
     "platform operator"},
    {kPortalUserId, "portal@demo.talvaris.test", "demo-portal-1", "Celina", "Kowalczyk",
     "customer-portal user of a demo customer"},
}};

inline constexpr const DemoAccount& kOperator = kAccounts[2];
static_assert(kOperator.id == kPlatformOperatorId);

// The one-time code the stand-in accepts for every second factor (printed when it starts).
inline constexpr const char* kSecondFactorCode = "123456";

}  // namespace talvaris::localbackend::demo
