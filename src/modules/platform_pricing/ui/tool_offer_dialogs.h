// The small dialogs of the tools surfaces: the access mode (closes with the chosen mode, also an unchanged
// one), the account history limits (closes with the scope and the exact limits), the billing model of the
// choose-price shortcut, and the withdrawal question. Each returns its route's builder for showDialog.
//
//   auto builder = toolAccessDialog("paid");
//   std::optional<std::string> mode = co_await showDialog<std::string>(context, std::move(builder));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/material/navigator.h"
#include "src/modules/platform_admin/model/platform_personal_account.h"

namespace talvaris::platform_pricing {

kit::ui::material::Route::Builder toolAccessDialog(std::string mode);

struct HistoryChoice {
  std::optional<std::string> personId;  // none: the default limits
  std::int64_t maxRecords = 0;
  std::int64_t maxBytes = 0;
  std::int64_t revision = 0;
};
// Closes with a kit::Json {personId (text or null), maxRecords, maxBytes, revision}; see historyChoiceOf.
kit::ui::material::Route::Builder toolHistoryDialog(
    kit::Json administration, std::vector<platform_admin::PlatformPersonalAccount> accounts);
HistoryChoice historyChoiceOf(const kit::Json& closed);

// Closes with the billing model chosen.
kit::ui::material::Route::Builder toolBillingModelDialog();
// Closes with true to withdraw.
kit::ui::material::Route::Builder withdrawOfferDialog();

}  // namespace talvaris::platform_pricing
