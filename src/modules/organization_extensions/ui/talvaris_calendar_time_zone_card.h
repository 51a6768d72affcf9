// TalvarisCalendarTimeZoneCard: the organization owner's card of the calendar time zone (an IANA name kept
// by the backend with a revision) on the extensions page. It shows nothing to anyone but an owner whose
// calendar module is allowed and writable; it reads the zone per scope and saves a new one against the
// revision it read (calendar_time_zone_calls.h).
//
//   sections.push_back([](kit::ui::BuildContext&) { return kit::ui::make<TalvarisCalendarTimeZoneCard>(); });
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/organization_extensions/data/calendar_time_zone_calls.h"

namespace talvaris::organization_extensions {

class TalvarisCalendarTimeZoneCard final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::organization_extensions
