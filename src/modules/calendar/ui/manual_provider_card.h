// ManualProviderCard: one manual provider (Autenti or Outlook) on the extensions page. Everyone sees its
// name, help and links; the owner (for Outlook, with a usable calendar) sees the connection with connect
// or replace, disconnect, and for a connected Autenti the document status and the signed PDF. Any change
// of scope gives a fresh card; results of an earlier scope are dropped.
//
//   make<ManualProviderCard>(ManualProviderKind::autenti);
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/calendar/data/manual_provider_client.h"

namespace talvaris::calendar {

class ManualProviderCard final : public kit::ui::ConsumerWidget {
 public:
  explicit ManualProviderCard(ManualProviderKind kind) : kind(kind) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ManualProviderKind kind;
};

// The calendar module is allowed and writable (a loaded decision).
bool calendarModuleUsable(kit::ui::WidgetRef& ref);

}  // namespace talvaris::calendar
