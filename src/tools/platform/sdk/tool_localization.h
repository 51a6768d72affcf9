// The tools SDK's own three-language message table: host texts and the failure codes of runs and
// capabilities. A key missing in the chosen language falls back to English, then to the chosen
// language's "tool.message.fallback".
//
//   talvaris::localizeToolMessage("tool.capability.pending", "de-AT");   // "Das Ergebnis wird noch ..."
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talvaris {

// One key's texts; an empty text means the language's table lacks the key.
struct ToolMessageRow {
  std::string_view key;
  std::string_view pl;
  std::string_view en;
  std::string_view de;
};

// The SDK's table.
std::span<const ToolMessageRow> toolMessageTable();

std::string localizeToolMessage(std::string_view key, std::string_view locale);
// True when the SDK's table has the key (a host failure code rather than a tool's own).
bool hasToolMessage(std::string_view key);
// The same lookup over another table.
std::string localizeToolMessage(std::span<const ToolMessageRow> table, std::string_view key,
                                std::string_view locale);

}  // namespace talvaris
