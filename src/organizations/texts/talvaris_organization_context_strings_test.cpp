// The organization context's texts: the role label is exact, the relationship label trimmed.
#include "src/organizations/texts/talvaris_organization_context_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/app_localizations.h"
#include "src/l10n/testing/languages.h"

namespace talvaris {
namespace {

using talvaris::testing::de;
using talvaris::testing::pl;

TEST(TalvarisOrganizationContextStrings, RoleIsExactRelationshipIsTrimmed) {
  const TalvarisOrganizationContextStrings strings(pl());
  EXPECT_EQ(strings.relationshipLabel(" employee "), "Pracownik");
  EXPECT_EQ(strings.roleLabel(" owner "), "Rola w organizacji");
  EXPECT_EQ(strings.roleLabel("owner"), "Właściciel");
  EXPECT_EQ(TalvarisOrganizationContextStrings(de()).relationshipLabel(std::nullopt),
            "Beziehung zur Organisation");
}

}  // namespace
}  // namespace talvaris
