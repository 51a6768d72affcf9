// What a failed commerce action's error says: whether the refusal is definite (the request id may be
// dropped) and the text key of the refusal's exact message.
//
//   std::optional<std::string_view> key = talvaris::commerce::organizationPriceFailure(error);  //
//   "quoteExpired"
#pragma once

#include <exception>
#include <optional>
#include <string_view>

namespace talvaris::commerce {

// True for a definite refusal (the backend answered 4xx: expired quote, conflict, invalid input; or the
// screen refused the data locally); false for a transport failure or an unconfirmed outcome.
bool isDefiniteCommerceRefusal(const std::exception_ptr& failure);

// The OrganizationCommerceTexts key for a refused commerce action (the RPC refusal's or a state error's exact
// message), or none: the page then shows operationFailed, the catalogue priceQuoteUnconfirmed.
std::optional<std::string_view> organizationPriceFailure(const std::exception_ptr& error);
std::optional<std::string_view> organizationPriceFailureOfMessage(std::string_view message);

}  // namespace talvaris::commerce
