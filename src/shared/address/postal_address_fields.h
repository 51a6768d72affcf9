// PostalAddressFields: one labelled form field per address component (all eight, or the chosen ones) with
// the component's length limit in code points, and, for a draft that still holds a one-line address of
// an older record, that line with a button that removes it.
//
//   make<PostalAddressFields>(PostalAddressFieldsOptions{.draft = draft_, .onChanged = markDirty,
//                                                        .fields = {{"street", "buildingNumber"}}});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/state.h"

namespace talvaris {

class PostalAddressDraft;

struct PostalAddressFieldsOptions {
  std::shared_ptr<PostalAddressDraft> draft;
  std::function<void()> onChanged{};
  std::optional<std::vector<std::string>> fields{};  // none: all eight
  bool enabled = true;
};

class PostalAddressFields final : public kit::ui::StatefulWidget {
 public:
  explicit PostalAddressFields(PostalAddressFieldsOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PostalAddressFieldsOptions options;
};

// The form's check of one component: "postalFieldTooLong" when the trimmed text is longer than the
// component's limit in code points.
std::optional<std::string> validatePostalAddressComponent(const std::string& key, const std::string& text,
                                                          const std::string& languageCode);

}  // namespace talvaris
