// The text key of a refused pricing command: the backend's database errors by code ("40001", "42501",
// "PGRST202"), then by exact message; anything else, a transport failure too, "priceSaveFailed".
//
//   catch (...) { showMessage(commercePriceFailureKey(std::current_exception())); }
#pragma once

#include <exception>
#include <string>

namespace talvaris::platform_pricing {

std::string commercePriceFailureKey(std::exception_ptr error);

}  // namespace talvaris::platform_pricing
