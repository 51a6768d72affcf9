// The metadata dialog every document family shares (project and worker documents): the title field (not
// blank once trimmed), the kind picker, the family's own fields between them and the buttons, and the
// leaving rule: leaving a changed form asks first ("discardHint"), the second attempt discards; any edit
// asks anew. Saving pops the family's "metadata" payload. A family's dialog state derives from it and names
// its types in `Family`:
//
//   struct Family {
//     using Kind = WorkerDocumentKind;
//     using Strings = WorkerDocumentsStrings;            // name, invalid, kind, metadata, discardHint, ...
//     static constexpr std::string_view kKey = "worker-document";   // widget keys
//     static constexpr std::size_t kTitleLimit = kWorkerDocumentTitleLimit;
//     static constexpr auto& kKinds = kWorkerDocumentKinds;          // in picker order
//     static std::string_view kindName(Kind);                        // its wire value and text key
//   };
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::shared::documents {

template <class Widget, class Family>
class DocumentMetadataFormState : public kit::ui::State<Widget> {
 public:
  using Kind = typename Family::Kind;
  using Strings = typename Family::Strings;

 protected:
  // Whether the choices differ from the document, `title` as typed.
  virtual bool changed(const std::string& title) = 0;
  // The payload the dialog answers, `title` as typed.
  virtual kit::Json payload(const std::string& title) = 0;

  void setTitle(const std::string& title) { title_->setText(title); }
  bool dirty() { return changed(title_->text()); }
  void edited(const std::function<void()>& change) {
    this->setState([this, &change] {
      change();
      discardAsked_ = false;
    });
  }
  void close() {
    if (!dirty() || discardAsked_) {
      closing_ = true;
      kit::ui::material::Navigator::of(this->context()).pop();
      return;
    }
    this->setState([this] { discardAsked_ = true; });
  }
  void save() {
    if (!form_->validate()) {
      this->setState([] {});
      return;
    }
    kit::Json answer = payload(title_->text());
    closing_ = true;
    kit::ui::material::Navigator::of(this->context()).pop(std::move(answer));
  }

  // The title field, the "kind" caption and the kind picker at `kind`; a pick goes through `pick`.
  kit::ui::WidgetList titleAndKind(const Strings& s, Kind kind, std::function<void(Kind)> pick) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    const std::string invalid(s.text("invalid"));
    kit::ui::WidgetList fields;
    fields.push_back(kit::ui::make<material::TextFormField>(material::TextFormFieldOptions{
        .field = {.controller = title_,
                  .decoration = {.labelText = std::string(s.text("name"))},
                  .maxLength = static_cast<int>(Family::kTitleLimit),
                  .onChanged = [this](const std::string&) { edited([] {}); },
                  .semanticsIdentifier = prefix + "-title"},
        .validator = [invalid](const std::string& value) -> std::optional<std::string> {
          if (kit::text::trim(value).empty()) return invalid;
          return std::nullopt;
        }}));
    std::vector<material::DropdownMenuItem<Kind>> kinds;
    for (Kind each : Family::kKinds)
      kinds.push_back({.value = each, .label = std::string(s.text(Family::kindName(each)))});
    fields.push_back(kit::ui::make<kit::ui::Text>(std::string(s.text("kind"))));
    fields.push_back(kit::ui::keyed<material::DropdownButton<Kind>>(
        kit::ui::Key(prefix + "-kind"),
        material::DropdownOptions<Kind>{
            .items = std::move(kinds),
            .value = kind,
            .onChanged = [pick = std::move(pick)](const Kind& picked) { pick(picked); },
            .semanticsIdentifier = prefix + "-kind"}));
    return fields;
  }

  // The dialog around `fields`, the discard hint under them while asked.
  kit::ui::WidgetPtr dialog(kit::ui::BuildContext& context, const Strings& s, kit::ui::WidgetList fields) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    if (discardAsked_)
      fields.push_back(
          shared::controls::errorLine(context, std::string(s.text("discardHint")), prefix + "-discard-hint"));
    const bool canPop = closing_ || !dirty();
    return kit::ui::make<material::PopScope>(
        kit::ui::make<material::AlertDialog>(material::AlertDialogOptions{
            .title = std::string(s.text("metadata")),
            .content = kit::ui::make<material::Form>(shared::controls::spacedColumn(std::move(fields), 8),
                                                     material::FormOptions{.controller = form_}),
            .actions = {kit::ui::keyed<material::TextButton>(
                            kit::ui::Key(prefix + "-metadata-cancel"),
                            std::string(s.text(discardAsked_ ? "discard" : "cancel")),
                            material::ButtonOptions{.onPressed = [this] { close(); }}),
                        kit::ui::keyed<material::FilledButton>(
                            kit::ui::Key(prefix + "-metadata-save"), std::string(s.text("save")),
                            material::ButtonOptions{.onPressed = [this] { save(); }})},
            .layout = {.width = 420, .maxHeightFactor = 0.9, .semanticsIdentifier = prefix + "-metadata"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = canPop, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) this->setState([this] { discardAsked_ = true; });
                                    }});
  }

 private:
  std::shared_ptr<kit::ui::material::FormController> form_ =
      std::make_shared<kit::ui::material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  bool discardAsked_ = false;
  bool closing_ = false;
};

}  // namespace talvaris::shared::documents
