// The operator register's status labels read on the page and the cards in light and dark.
#include "src/modules/platform_admin/ui/platform_admin_parts.h"

#include <gtest/gtest.h>

#include "kit/ui/material/theme.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace talvaris::platform_admin {
namespace {

using kit::ui::material::ThemeData;

// Renders a StatusLabel for three statuses under the light and the dark theme, six combinations in
// all, and measures its text colour against two backgrounds of that theme. The colour is taken
// from the rendered Text, so the test covers build() as well as statusLookOf.
TEST(StatusLabel, EveryStatusReadsInLightAndDark) {
  for (const ThemeData& theme : {ThemeData::light(), ThemeData::dark()}) {
    for (ServiceCompanyStatus status : {ServiceCompanyStatus::pendingApproval, ServiceCompanyStatus::active,
                                        ServiceCompanyStatus::suspended}) {
      // The trace names the combination, because the loops run the same assertions six times.
      SCOPED_TRACE((theme.brightness == kit::ui::Brightness::dark ? "dark, status " : "light, status ") +
                   std::to_string(static_cast<int>(status)));
      kit::ui::WidgetTester tester;
      tester.pumpWidget(kit::ui::make<kit::ui::material::Theme>(theme, kit::ui::make<StatusLabel>(status)));
      const auto* text = tester.widget<kit::ui::Text>(kit::ui::find::byType<kit::ui::Text>());
      ASSERT_NE(text, nullptr);
      // A fatal check, since the next line dereferences the style.
      ASSERT_TRUE(text->options.style);
      const kit::ui::Color color = text->options.style->color;
      // The same colour has to pass on the surface colour and on the page background.
      EXPECT_GE(kit::ui::material::contrastRatio(color, theme.colorScheme.surface), 4.5);
      EXPECT_GE(kit::ui::material::contrastRatio(color, theme.scaffoldBackgroundColor), 4.5);
    }
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
