// The saver of the files the finance screens hand out (an invoice's PDF): a function (file name, bytes)
// that completes when the file is saved or the person cancelled the save. Empty of its own: without a
// saver the finance section offers no PDF action; the product binds the native save dialog.
//
//   const FinanceFileSaver& save = ref.read(financeFileSaverProvider);
//   if (save) co_await save("faktura-" + id + ".pdf", bytes);
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"

namespace talvaris::finance {

using FinanceFileSaver = std::function<kit::Future<void>(std::string fileName, std::string bytes)>;
extern const kit::Provider<FinanceFileSaver> financeFileSaverProvider;

}  // namespace talvaris::finance
