// Matching sealed families held in std::variant.
//
//   kit::match(state, [](const Loading&) { ... }, [](const Loaded& l) { ... });
#pragma once

#include <utility>
#include <variant>

namespace kit {

// Combines lambdas into one visitor.
template <class... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

// std::visit with the alternatives' handlers given in line.
template <class Variant, class... Fs>
decltype(auto) match(Variant&& v, Fs&&... fs) {
  return std::visit(overloaded{std::forward<Fs>(fs)...}, std::forward<Variant>(v));
}

// True when the variant holds the alternative T.
template <class T, class Variant>
bool holds(const Variant& v) {
  return std::holds_alternative<T>(v);
}

}  // namespace kit
