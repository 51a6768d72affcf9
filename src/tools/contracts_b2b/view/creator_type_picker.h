// The guided creator's contract type dialog: a search over the shown names, category and subcategory
// filters, the choosable types (the chosen one with a check) and the planned ones apart. Closing through a
// type's row answers its id; the close button answers nothing. Its choices survive a rebuild with new
// options; it releases its controllers when it goes.
//
//   kit::Future<std::optional<std::string>> chosen = material::showDialog<std::string>(context, picker);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"

namespace talvaris::contracts_b2b {

class CreatorTypePicker final : public kit::ui::StatefulWidget {
 public:
  struct Options {
    std::vector<kit::Json> types{};
    std::vector<kit::Json> categories{};
    std::vector<kit::Json> subcategories{};
    std::function<std::string(std::string_view)> t{};
    std::function<std::string(std::string_view, std::string_view)> label{};
    std::function<std::string(const kit::Json&)> typeName{};
    std::optional<std::string> selectedTypeId{};
    bool testFixturesEnabled = false;
    // Opens with the filters shown (for screenshots).
    bool filtersExpanded = false;
  };
  explicit CreatorTypePicker(Options options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Options options;
};

class CreatorTypePickerState final : public kit::ui::State<CreatorTypePicker> {
 public:
  void setQuery(std::string query);
  void setCategory(std::string category);
  void setSubcategory(std::string subcategory);
  const std::string& query() const { return query_; }
  const std::string& category() const { return category_; }
  const std::string& subcategory() const { return subcategory_; }
  bool filtersExpanded() const { return filters_ != nullptr && filters_->isExpanded(); }

 protected:
  void initState() override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::string query_;
  std::string category_;
  std::string subcategory_;
  std::shared_ptr<kit::ui::material::ExpansionTileController> filters_;
  std::shared_ptr<kit::ui::TextEditingController> search_;
};

}  // namespace talvaris::contracts_b2b
