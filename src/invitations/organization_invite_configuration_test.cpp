// The invite dialog's customer choices read from the customers rows: a row without a usable id offers
// nothing to choose.
#include <gtest/gtest.h>

#include "src/invitations/organization_invite_configuration.h"

namespace talvaris {
namespace {

using kit::Json;

TEST(OrganizationInviteCustomers, OneChoicePerRowWithAnId) {
  struct Case {
    const char* name;
    Json row;
    std::optional<std::string> id;  // none: the row is left out
    std::string label;
  };
  const Case cases[] = {
      {"text id", Json{{"id", "c-1"}, {"name", "Hotel Wawel"}}, "c-1", "Hotel Wawel"},
      {"padded id", Json{{"id", " c-2 "}, {"name", nullptr}}, "c-2", ""},
      {"number id", Json{{"id", 17}, {"name", 5}}, "17", "5"},
      {"blank id", Json{{"id", "  "}, {"name", "Bez numeru"}}, std::nullopt, ""},
      {"no id", Json{{"name", "Bez numeru"}}, std::nullopt, ""},
      {"null id", Json{{"id", nullptr}, {"name", "Bez numeru"}}, std::nullopt, ""},
      {"not an object", Json("c-3"), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OrganizationInviteCustomerOption> options =
        parseOrganizationInviteCustomers(Json::array({c.row}));
    if (!c.id) {
      EXPECT_TRUE(options.empty());
      continue;
    }
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].id.value(), *c.id);
    EXPECT_EQ(options[0].name, c.label);
  }
  EXPECT_TRUE(parseOrganizationInviteCustomers(Json::object()).empty());
}

}  // namespace
}  // namespace talvaris
