// AmountBasis and its JSON words.
#include "src/shared/values/amount_basis.h"

#include "kit/core/errors.h"

namespace talvaris {

std::string_view amountBasisWire(AmountBasis basis) {
  switch (basis) {
    case AmountBasis::unspecified:
      return "unspecified";
    case AmountBasis::net:
      return "net";
    case AmountBasis::gross:
      return "gross";
    case AmountBasis::notApplicable:
      return "not_applicable";
  }
  // Reached only by a value outside the four enumerators, such as an integer cast to the type, so
  // the function returns a word for that too.
  return "unspecified";
}

AmountBasis amountBasisFromJsonValue(const kit::Json& value) {
  if (value.isNull()) return AmountBasis::unspecified;
  if (value.isString()) {
    std::string_view word = value.asString();
    for (AmountBasis b :
         {AmountBasis::unspecified, AmountBasis::net, AmountBasis::gross, AmountBasis::notApplicable}) {
      // Reading compares with what amountBasisWire writes, so both directions share one spelling.
      // The match is exact: "Net" throws. A new enumerator has to join the list above as well as
      // the switch, or its own word would be refused here.
      if (word == amountBasisWire(b)) return b;
    }
  }
  throw kit::FormatError("Unknown amount basis");
}

AmountBasis amountBasisFromJson(const kit::Json& object, std::string_view key) {
  if (!object.isObject()) throw kit::FormatError("Unknown amount basis");
  const kit::Json* found = object.find(key);
  if (found == nullptr) return AmountBasis::unspecified;
  return amountBasisFromJsonValue(*found);
}

}  // namespace talvaris
