// The resource form: a dialog that creates a resource or edits one, with the fields of the chosen kind,
// the postal address of a property, the service specialization of a new resource and the place where it
// is kept. It sends one "create" or "update" command whose request id is kept while the same payload is
// retried, and answers the receipt of a save (none when cancelled or removed by a context change).
//
//   std::optional<ResourceReceipt> saved = co_await showResourceForm(context, scope, record);
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "src/modules/resources/logic/resources_providers.h"

namespace kit::ui {
class BuildContext;
}

namespace talvaris::resources {

kit::Future<std::optional<ResourceReceipt>> showResourceForm(kit::ui::BuildContext& context,
                                                             ResourceScope scope,
                                                             std::optional<ResourceRecord> record);

}  // namespace talvaris::resources
