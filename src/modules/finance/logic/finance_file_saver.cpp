// The finance file saver's provider: none until the product binds one.
#include "src/modules/finance/logic/finance_file_saver.h"

namespace talvaris::finance {

const kit::Provider<FinanceFileSaver> financeFileSaverProvider =
    kit::Provider<FinanceFileSaver>([](kit::Ref&) {
      return FinanceFileSaver();
    }).named("financeFileSaverProvider");

}  // namespace talvaris::finance
