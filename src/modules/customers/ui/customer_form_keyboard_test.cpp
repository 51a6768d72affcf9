// The add-customer dialog done wholly by keyboard: every control reached by Tab from the top in reading
// order and shown when focused, the kind chosen from its dropdown, the manual identity typed, Save pressed
// with Enter; Escape closes an untouched dialog.
#include <gtest/gtest.h>

#include "kit/ui/element.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/render_box.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/modules/customers/ui/customer_form_dialog.h"

namespace talvaris::customers {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::LogicalKey;
using Strings = std::vector<std::string>;

// A screen shorter than the manual form, so that reaching its last fields needs scrolling.
struct KeyboardWorld : testing::CustomerCardScreenWorld {
  KeyboardWorld() : testing::CustomerCardScreenWorld("en", {1000, 640}) {}
  bool press(LogicalKey key, bool shift = false) {
    bool handled = material::pressKey(tester, key, shift);
    tester.pumpAndSettle();
    return handled;
  }
  std::string focused() { return material::focusedControl(tester); }
  void focus(const std::string& control) {
    for (int i = 0; i < 60 && focused() != control; ++i) press(LogicalKey::tab);
    ASSERT_EQ(focused(), control);
  }
  // Whether the focused control lies wholly on the screen.
  bool focusedShown() {
    kit::ui::FocusManager* m = kit::ui::FocusManager::find(*tester.root().rootElement());
    const kit::ui::Element* e = m ? m->focusedElement() : nullptr;
    kit::ui::RenderBox* box = e ? const_cast<kit::ui::Element*>(e)->findRenderBox() : nullptr;
    if (!box || !box->hasSize()) return false;
    kit::ui::Rect r = box->globalRect();
    return r.top >= 0 && r.bottom <= 640 && r.left >= 0 && r.right <= 1000;
  }
  // Tab from the top (no focus) through the dialog, each control shown when reached.
  Strings tabFromTop() {
    kit::ui::FocusManager* m = kit::ui::FocusManager::find(*tester.root().rootElement());
    if (m) m->focus(nullptr);
    Strings order;
    for (int i = 0; i < 60; ++i) {
      press(LogicalKey::tab);
      if (!order.empty() && focused() == order.front()) break;
      order.push_back(focused());
      EXPECT_TRUE(focusedShown()) << order.back() << " is focused out of view";
    }
    return order;
  }
};

TEST(CustomerFormKeyboard, AManualCustomerIsAddedByKeyboardAlone) {
  KeyboardWorld world;
  kit::Future<bool> result = showCustomerFormDialog(*world.home, std::nullopt);
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.tabFromTop(), (Strings{"customer-form-kind", "customer-form-close"}));

  // The kind from its dropdown: Enter opens it, the arrows move, Enter picks.
  world.focus("customer-form-kind");
  EXPECT_TRUE(world.press(LogicalKey::enter));
  EXPECT_EQ(world.focused(), "Person");
  world.press(LogicalKey::arrowDown);
  world.press(LogicalKey::arrowUp);
  EXPECT_TRUE(world.press(LogicalKey::enter));
  EXPECT_EQ(world.focused(), "customer-form-kind");
  // The collapsed share acceptance is one stop: its code field, consent and button are not.
  EXPECT_EQ(world.tabFromTop(),
            (Strings{"customer-form-kind", "party-share-acceptance", "party-picker-query",
                     "party-picker-search", "party-picker-create-manual", "customer-form-close"}));

  world.focus("party-picker-create-manual");
  EXPECT_TRUE(world.press(LogicalKey::space));
  ASSERT_TRUE(world.has("customer-form-manual"));
  EXPECT_EQ(
      world.tabFromTop(),
      (Strings{"party-manual-kind", "party-manual-name", "party-manual-country", "party-manual-tax",
               "party-manual-address-street", "party-manual-address-buildingNumber",
               "party-manual-address-unitNumber", "party-manual-address-line2",
               "party-manual-address-postalCode", "party-manual-address-city", "party-manual-address-region",
               "party-manual-address-country", "customer-form-alias", "customer-form-email",
               "customer-form-phone", "customer-form-close", "customer-form-save"}));

  world.focus("party-manual-name");
  world.tester.enterText(find::byKey("party-manual-name"), "Jan Kowalski");
  world.focus("customer-form-phone");
  world.tester.enterText(find::byKey("customer-form-phone"), "+48 600 100 200");
  world.press(LogicalKey::tab);
  world.press(LogicalKey::tab);
  ASSERT_EQ(world.focused(), "customer-form-save");
  EXPECT_TRUE(world.focusedShown());
  EXPECT_TRUE(world.press(LogicalKey::enter));
  ASSERT_EQ(world.store->creates.size(), 1u);
  EXPECT_EQ(world.store->creates[0].phone, std::optional<std::string>("+48 600 100 200"));
  ASSERT_TRUE(result.isReady());
  EXPECT_TRUE(result.value());
}

TEST(CustomerFormKeyboard, EscapeClosesTheUntouchedDialogAndFocusComesBack) {
  KeyboardWorld world;
  kit::Future<bool> result = showCustomerFormDialog(*world.home, std::nullopt);
  world.tester.pumpAndSettle();
  world.focus("customer-form-kind");
  EXPECT_TRUE(world.press(LogicalKey::escape));
  ASSERT_TRUE(result.isReady());
  EXPECT_FALSE(result.value());
  EXPECT_FALSE(world.has("customer-form-kind"));
  EXPECT_EQ(world.focused(), "none");
}

}  // namespace
}  // namespace talvaris::customers
