// GoogleCalendarExtensionCard: the member's Google Calendar connection on the extensions page: its state
// line, the note that connecting happens in the web version, a disconnect while connected and a re-check.
// Also the extension's failure texts and the interface locale it sends.
//
//   make<GoogleCalendarExtensionCard>(scope, /*authorizationReturned=*/query == "denied");
#pragma once

#include <exception>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/calendar/model/calendar_dates.h"

namespace talvaris::calendar {

// The text of a Google Calendar failure (any other error: "failed") in the context's language.
std::string googleCalendarFailureText(kit::ui::BuildContext& context, std::exception_ptr error);
// "pl", "en" or "de": the interface's language as the backend receives it.
std::string calendarLocaleCode(kit::ui::BuildContext& context);

class GoogleCalendarExtensionCard final : public kit::ui::ConsumerStatefulWidget {
 public:
  GoogleCalendarExtensionCard(ScopeRecord scope, bool authorizationReturned)
      : scope(std::move(scope)), authorizationReturned(authorizationReturned) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const bool authorizationReturned;
};

}  // namespace talvaris::calendar
