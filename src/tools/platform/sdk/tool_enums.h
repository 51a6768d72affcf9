// The small enumerations of the tool platform, in declared order, with their printed names
// ("ToolRunStatus.idle") and member names ("idle").
//
//   talvaris::toString(talvaris::ToolRunStatus::success);  // "ToolRunStatus.success"
#pragma once

#include <string>
#include <string_view>

namespace talvaris {

enum class ToolAccessMode { anonymous, signedIn };
enum class ToolRunStatus { idle, inputInvalid, unavailable, running, success, failure, cancelled };
enum class ToolOperationStatus { reserved, running, delivered, released, failed, reviewRequired };
enum class ToolSessionStatus { loading, error, inactive, signedIn };
enum class ToolRouteKind { outside, catalog, product, notFound };

std::string_view memberName(ToolAccessMode value);
std::string_view memberName(ToolRunStatus value);
std::string_view memberName(ToolOperationStatus value);
std::string_view memberName(ToolSessionStatus value);
std::string_view memberName(ToolRouteKind value);

std::string toString(ToolAccessMode value);
std::string toString(ToolRunStatus value);
std::string toString(ToolOperationStatus value);
std::string toString(ToolSessionStatus value);
std::string toString(ToolRouteKind value);

}  // namespace talvaris
