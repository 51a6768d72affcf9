// The parameters of a backend call as one object, members in the order given.
//
//   kit::Json params = talvaris::paramsOf({{"result_id_input", id}, {"before_id_input", nullptr}});
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "kit/json/json.h"

namespace talvaris {

inline kit::Json paramsOf(std::initializer_list<std::pair<std::string_view, kit::Json>> members) {
  kit::JsonObjectBuilder out;
  for (const auto& [key, value] : members) out.set(key, value);
  return out.build();
}

}  // namespace talvaris
