// The finance settings' providers: empty until the product binds them.
#include "src/modules/finance/logic/finance_settings.h"

namespace talvaris::finance {

const kit::Provider<FinanceFileSaver> financeFileSaverProvider =
    kit::Provider<FinanceFileSaver>([](kit::Ref&) {
      return FinanceFileSaver();
    }).named("financeFileSaverProvider");

}  // namespace talvaris::finance

namespace talvaris::finance {

const kit::Provider<FinanceAccountingServiceAddresses> financeAccountingServiceAddressesProvider =
    kit::Provider<FinanceAccountingServiceAddresses>([](kit::Ref&) {
      return FinanceAccountingServiceAddresses{};
    }).named("financeAccountingServiceAddressesProvider");

}  // namespace talvaris::finance
