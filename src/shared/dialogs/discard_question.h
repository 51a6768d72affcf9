// The question before a changed form is left: its texts, "cancel" (false) and the confirming button
// (true), keyed "<keyPrefix>-discard-cancel" and "<keyPrefix>-discard-confirm"; the barrier does not
// dismiss it, so only the buttons answer.
//
//   shared::dialogs::DiscardQuestion question{.title = t("discard"), .content = t("discardHint"),
//                                             .cancel = t("cancel"), .confirm = t("discard"), .keyPrefix =
//                                             "cost"};
//   kit::Future<bool> asked = shared::dialogs::askDiscard(context(), std::move(question), &discardRoute_);
//   if (!co_await asked) co_return;
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::dialogs {

struct DiscardQuestion {
  std::string title{};  // empty: none
  std::string content{};
  std::string cancel;
  std::string confirm;
  std::string keyPrefix;
  std::string semanticsIdentifier{};  // the dialog's, when set
  // Wraps the question (a scope boundary that removes it when the scope goes); none: as it is.
  std::function<kit::ui::WidgetPtr(kit::ui::WidgetPtr)> wrap{};
  // Called with the question's context when it is built (to keep its route).
  std::function<void(kit::ui::BuildContext&)> onBuild{};
};

// True when confirmed; false for "cancel" or when the route went without an answer. `route`, when given,
// holds the question's route from now on.
kit::Future<bool> askDiscard(kit::ui::BuildContext& context, DiscardQuestion question,
                             kit::ui::material::RoutePtr* route);

}  // namespace talvaris::shared::dialogs
