// PostalAddressDraft: the editable form of a PostalAddress (one text controller per component and an
// optional one-line address of an older record).
//
//   talvaris::PostalAddressDraft draft(address, legacyLine);   // draft.components() gives the edited address
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/shared/values/postal_address.h"

namespace kit::ui {
class TextEditingController;
}  // namespace kit::ui

namespace talvaris {

class PostalAddressDraft {
 public:
  // With an address the legacy text is dropped.
  explicit PostalAddressDraft(const std::optional<PostalAddress>& address = std::nullopt,
                              std::optional<std::string> legacy = std::nullopt);

  const std::shared_ptr<kit::ui::TextEditingController>& controller(std::string_view key) const;
  const std::optional<std::string>& legacy() const { return legacy_; }
  void setLegacy(std::optional<std::string> legacy) { legacy_ = std::move(legacy); }

  std::optional<PostalAddress> components() const;
  std::optional<std::string> formatted() const;
  std::optional<std::string> streetLine() const;
  // Keeps `legacy` only when the address is none or has no street line; every controller takes the
  // address's component or the empty text.
  void reset(const std::optional<PostalAddress>& address, std::optional<std::string> legacy = std::nullopt);
  // Releases the controllers.
  void dispose();

 private:
  std::vector<std::pair<std::string, std::shared_ptr<kit::ui::TextEditingController>>> controllers_;
  std::optional<std::string> legacy_;
};

}  // namespace talvaris
