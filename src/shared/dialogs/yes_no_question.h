// A yes/no question (leaving a changed form, disconnecting, issuing): its texts, "cancel" (false) and the
// confirming button (true), keyed "<keyPrefix>-cancel" and "<keyPrefix>-confirm"; the barrier does not
// dismiss it, so only the buttons answer.
//
//   shared::dialogs::YesNoQuestion question{.title = t("discard"), .content = t("discardHint"),
//                                           .cancel = t("cancel"), .confirm = t("discard"),
//                                           .keyPrefix = "cost-discard"};
//   kit::Future<bool> asked = shared::dialogs::askYesNo(context(), std::move(question), &discardRoute_);
//   if (!co_await asked) co_return;
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::dialogs {

struct YesNoQuestion {
  std::string title{};  // empty: none
  std::string content{};
  std::string cancel;
  std::string confirm;
  std::string keyPrefix;
  std::string semanticsIdentifier{};  // the dialog's, when set
  std::optional<double> width{};      // unset: as wide as the content
  // Wraps the question (a scope boundary that removes it when the scope goes); none: as it is.
  std::function<kit::ui::WidgetPtr(kit::ui::WidgetPtr)> wrap{};
  // Called with the question's context when it is built (to keep its route).
  std::function<void(kit::ui::BuildContext&)> onBuild{};
};

// True when confirmed; false for "cancel" or when the route went without an answer. `route`, when given,
// holds the question's route from now on.
kit::Future<bool> askYesNo(kit::ui::BuildContext& context, YesNoQuestion question,
                           kit::ui::material::RoutePtr* route);

}  // namespace talvaris::shared::dialogs
