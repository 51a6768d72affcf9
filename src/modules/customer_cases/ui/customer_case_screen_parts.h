// The pieces the customer case screens share: their texts, an error line, the dialog guard's options for
// a scope record and a confirmation under it, a failure's text, and whether a failed attempt stays
// pending.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/ui/widget.h"
#include "src/organizations/scope_record.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_cases {

// The screens' files take these in with `using namespace parts;`.
namespace parts {

namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
using shared::controls::enabledIf;
using shared::controls::spacedColumn;

std::string text(kit::ui::BuildContext& context, std::string_view key);
kit::ui::WidgetPtr errorText(kit::ui::BuildContext& context, std::string message, const char* key);
// The dialog guard's options for a scope: the dialog closes once the auth epoch or the snapshot moves on.
shared::dialogs::DialogContextGuardOptions scopeGuard(const ScopeRecord& scope);
// A confirmation under the dialog guard: closes (false) when the scope it was asked in goes.
kit::Future<bool> confirmInScope(kit::ui::BuildContext& context, ScopeRecord scope, std::string message,
                                 std::string cancel, std::string confirm);

}  // namespace parts

// The text of a case failure's code, or "loadFailed" for any other error.
std::string caseError(kit::ui::BuildContext& context, std::exception_ptr error);

// Whether a failed command or upload stays pending for a retry under its request id: everything but the
// definite refusals ("denied", "conflict", "invalid").
bool caseAttemptStaysPending(std::exception_ptr error);

}  // namespace talvaris::customer_cases
