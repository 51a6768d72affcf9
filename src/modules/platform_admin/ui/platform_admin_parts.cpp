// The counter card and the status label.
#include "src/modules/platform_admin/ui/platform_admin_parts.h"

#include "kit/intl/number_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"

namespace talvaris::platform_admin {

using namespace kit::ui::widget_names;

// Builds two small widgets from the theme and texts found through the build context: a 240-wide
// card with an icon beside a label and count, and a bold one-line status text. The count is
// formatted for the language that PlatformAdminTexts reports. The status text takes its wording
// and its colour from one StatusLook, so the two are chosen together.
WidgetPtr CounterCard::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
  // This is a copy of the theme's style, so the heavier weight stays with this text.
  kit::ui::TextStyle countStyle = theme.textTheme.headlineSmall;
  countStyle.fontWeight = 700;
  WidgetPtr column = make<kit::ui::Column>(
      WidgetList{make<kit::ui::Text>(label, kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}),
                 make<kit::ui::Text>(kit::intl::formatInteger(count, texts.languageCode()),
                                     kit::ui::TextOptions{.style = countStyle})},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
  // Expanded gives the text column what the icon and gap leave: at most 240 - 2*16 - 32 - 12 =
  // 164.
  WidgetPtr row = make<kit::ui::Row>(WidgetList{
      make<kit::ui::Icon>(icon, kit::ui::IconOptions{.size = 32, .color = theme.colorScheme.primary}),
      kit::ui::SizedBox::ofWidth(12), make<kit::ui::Expanded>(std::move(column))});
  return kit::ui::SizedBox::ofWidth(
      240,
      make<material::Card>(std::move(row), material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)}));
}

StatusLook statusLookOf(ServiceCompanyStatus status, const material::ColorScheme& scheme) {
  switch (status) {
    case ServiceCompanyStatus::pendingApproval:
      return {"statusPendingApproval", scheme.warning};
    case ServiceCompanyStatus::active:
      return {"statusActive", scheme.success};
    case ServiceCompanyStatus::suspended:
      return {"statusSuspended", scheme.error};
  }
  // Reached only when the value equals no enumerator, for instance after a cast from an integer.
  // With no default label in the switch, a compiler that checks enum switches can point out a
  // newly added status.
  return {"statusPendingApproval", scheme.warning};
}

WidgetPtr StatusLabel::build(kit::ui::BuildContext& context) const {
  const StatusLook look = statusLookOf(status, material::Theme::of(context).colorScheme);
  kit::ui::TextStyle style = material::Theme::of(context).textTheme.bodyMedium;
  style.fontWeight = 700;
  style.color = look.color;
  return make<kit::ui::Text>(std::string(PlatformAdminTexts::of(context).text(look.textKey)),
                             kit::ui::TextOptions{.style = style, .maxLines = 1});
}

}  // namespace talvaris::platform_admin
