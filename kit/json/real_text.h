// The double a JSON number's text stands for, read as parseStrict's fast road reads it, without a parser.
//
//   std::optional<double> d = kit::json::readJsonReal("-12.5e3");   // -12500.0
#pragma once

#include <optional>
#include <string_view>

namespace kit::json {

// The nearest double (a number below a double's range reads as zero); nullopt for a text that is no JSON
// number, or one beyond a double's range.
std::optional<double> readJsonReal(std::string_view literal);

}  // namespace kit::json
