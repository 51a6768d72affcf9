// What the product supplies to the finance screens: the saver of the files they hand out (an invoice's PDF),
// a function (file name, bytes) that completes when the file is saved or the person cancelled the save
// (empty of its own: without a saver the finance section offers no PDF action; the product binds the
// native save dialog), and the accounting service's web addresses.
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

namespace talvaris::finance {

// The web addresses of the accounting service's two environments, which the connection dialog opens;
// settings of the product (empty until it binds them: opening then reports that it failed).
struct FinanceAccountingServiceAddresses {
  std::string production;
  std::string test;
  friend bool operator==(const FinanceAccountingServiceAddresses&,
                         const FinanceAccountingServiceAddresses&) = default;
};
extern const kit::Provider<FinanceAccountingServiceAddresses> financeAccountingServiceAddressesProvider;

}  // namespace talvaris::finance
