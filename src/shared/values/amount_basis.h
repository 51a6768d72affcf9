// AmountBasis: how an amount is stated, with its JSON words ("unspecified" also when missing or null).
//
//   talvaris::AmountBasis b = talvaris::amountBasisFromJson(row, "amount_basis");  // FormatError on others
#pragma once

#include <string_view>

#include "kit/json/json.h"

namespace talvaris {

enum class AmountBasis { unspecified, net, gross, notApplicable };

// "unspecified", "net", "gross", "not_applicable".
std::string_view amountBasisWire(AmountBasis basis);
// The member `key` of `object`: missing or null is unspecified; any other text or kind fails with the
// kit::FormatError "Unknown amount basis".
AmountBasis amountBasisFromJson(const kit::Json& object, std::string_view key);
AmountBasis amountBasisFromJsonValue(const kit::Json& value);

}  // namespace talvaris
