// The JSON value of the whole system: members keep their order, integers and reals stay apart,
// 64-bit integers are exact.
//
//   kit::Json row = kit::json::parseStrict(body, "customer row");  // kit/json/document.h
//   std::string name = kit::json::requiredText(row, "name", "customer row");
#pragma once

#include <nlohmann/json.hpp>

namespace kit {

using Json = nlohmann::ordered_json;

}  // namespace kit
