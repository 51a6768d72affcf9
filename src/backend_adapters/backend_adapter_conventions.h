// What every backend store adapter shares: a code table that turns a backend refusal into the module's
// failure code (first matching row, else the table's last word), the object check of a reply, the page
// and cursor rules of keyed pages, the edge-function error code and the URI-component encoding of header
// values.
//
//   static const talvaris::RefusalCodeTable codes({{{"42501", "PGRST301"}, "denied"}}, "unconfirmed");
//   throw CustomerCaseFailure(codes.map(error.code()));
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/json/json.h"

namespace kit::backend {
class FunctionError;
}

namespace talvaris {

class RefusalCodeTable {
 public:
  using Row = std::pair<std::vector<std::string>, std::string>;
  RefusalCodeTable(std::vector<Row> rows, std::string otherwise)
      : rows_(std::move(rows)), otherwise_(std::move(otherwise)) {}
  // The exact code's row, else the last word.
  const std::string& map(std::string_view code) const;

 private:
  std::vector<Row> rows_;
  std::string otherwise_;
};

// The reply when it is a JSON object, else a kit::FormatError with `message`.
kit::Json adapterObject(const kit::Json& reply, const char* message);

// The rules of one keyed page: at most `limit` items; ids distinct when asked; a cursor only on a
// non-empty page, equal to the last item's id when asked. A broken rule is a kit::FormatError with
// `cursorMessage` (the size is the caller's check, before items are read).
struct PageRules {
  bool distinctIds = false;
  bool cursorIsLastId = false;
  const char* cursorMessage = "Invalid page cursor";
};
void checkPageIds(const std::vector<std::string>& ids, const std::optional<std::string>& nextCursor,
                  const PageRules& rules);
// The same over views of ids the caller keeps (no copy).
void checkPageIds(std::span<const std::string_view> ids, std::optional<std::string_view> nextCursor,
                  const PageRules& rules);

// The `code` of an edge function's JSON error body; none when the body is not an object with a text code.
std::optional<std::string> edgeFunctionErrorCode(const kit::backend::FunctionError& error);

// The UTF-8 bytes with everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX (upper-case hex).
std::string encodeUriComponent(std::string_view text);

}  // namespace talvaris
