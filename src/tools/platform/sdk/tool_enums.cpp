// Names of the tool platform's enumerations.
#include "src/tools/platform/sdk/tool_enums.h"

#include <array>

namespace talvaris {

namespace {
// Turns enumerators into text by using their integer value as an index into a fixed table of
// names. memberName returns the bare name through pick, and toString puts the type name and a dot
// in front of it, so both forms share one table.
template <std::size_t N, class E>
std::string_view pick(const std::array<std::string_view, N>& names, E value) {
  // The index is not range-checked, so value must be a declared enumerator. ToolRunStatus::running
  // is 3 and gives kRun[3], "running".
  return names[static_cast<std::size_t>(value)];
}
constexpr std::array<std::string_view, 2> kAccess = {"anonymous", "signedIn"};
// Names must follow the enum's declared order; swapping two still compiles but mislabels both.
constexpr std::array<std::string_view, 7> kRun = {"idle",    "inputInvalid", "unavailable", "running",
                                                  "success", "failure",      "cancelled"};
constexpr std::array<std::string_view, 6> kOperation = {"reserved", "running", "delivered",
                                                        "released", "failed",  "reviewRequired"};
constexpr std::array<std::string_view, 4> kSession = {"loading", "error", "inactive", "signedIn"};
constexpr std::array<std::string_view, 4> kRoute = {"outside", "catalog", "product", "notFound"};
}  // namespace

// The view points into a string literal, so it stays valid for the whole program.
std::string_view memberName(ToolAccessMode value) {
  return pick(kAccess, value);
}
std::string_view memberName(ToolRunStatus value) {
  return pick(kRun, value);
}
std::string_view memberName(ToolOperationStatus value) {
  return pick(kOperation, value);
}
std::string_view memberName(ToolSessionStatus value) {
  return pick(kSession, value);
}
std::string_view memberName(ToolRouteKind value) {
  return pick(kRoute, value);
}

std::string toString(ToolAccessMode value) {
  return "ToolAccessMode." + std::string(memberName(value));
}
std::string toString(ToolRunStatus value) {
  return "ToolRunStatus." + std::string(memberName(value));
}
std::string toString(ToolOperationStatus value) {
  return "ToolOperationStatus." + std::string(memberName(value));
}
std::string toString(ToolSessionStatus value) {
  return "ToolSessionStatus." + std::string(memberName(value));
}
std::string toString(ToolRouteKind value) {
  return "ToolRouteKind." + std::string(memberName(value));
}

}  // namespace talvaris
