// Lookups in a table of WireName<T> (the stored texts of an enumeration), both directions.
#pragma once

#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

#include "kit/json/readers.h"

namespace kit::json {

// The value a table gives this exact text; none for any other text.
template <class Table>
auto valueOfWire(const Table& table, std::string_view wire)
    -> std::optional<std::remove_cvref_t<decltype(std::begin(table)->value)>> {
  for (const auto& entry : table) {
    if (entry.wire == wire) return entry.value;
  }
  return std::nullopt;
}

// The text a table gives this value; none for a value the table lacks.
template <class Table, class T>
std::optional<std::string_view> wireOfValue(const Table& table, const T& value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.wire;
  }
  return std::nullopt;
}

}  // namespace kit::json
