// The project document metadata dialog.
#include "src/modules/project_documents/ui/project_document_metadata_dialog.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/modules/project_documents/logic/document_metadata_payload.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/shared/documents/document_metadata_form.h"

namespace talvaris::project_documents {
namespace {

using namespace kit::ui::widget_names;

// Compile-time description of this document family for the shared metadata form, which takes it as
// a template argument: the kinds to offer, how a kind is named, the strings, the title limit and
// the key prefix. The rows that build() adds by hand spell the prefix "project-document" out
// themselves, so changing kKey alone would not rename them.
struct ProjectMetadataFamily {
  using Kind = ProjectDocumentKind;
  using Strings = ProjectDocumentsStrings;
  static constexpr std::string_view kKey = "project-document";
  static constexpr std::size_t kTitleLimit = kDocumentTitleLimit;
  static constexpr auto& kKinds = kProjectDocumentKinds;
  static std::string_view kindName(ProjectDocumentKind kind) { return projectDocumentKindName(kind); }
};

// Splits the form with its base: the base owns the title field and hands its text to changed() and
// payload(), while this class keeps the other choices in choice_. Changes made by the rows go
// through edited(), so a new row has to do the same and not write to choice_ directly.
class MetadataDialogState final
    : public shared::documents::DocumentMetadataFormState<ProjectDocumentMetadataDialog,
                                                          ProjectMetadataFamily> {
 public:
  void initState() override {
    // Seeds the choice from the same document that changed() later compares with. The title is set
    // separately because its text field belongs to the base.
    choice_ = MetadataChoice::of(widget().options.document);
    setTitle(widget().options.document.title);
  }

  bool changed(const std::string& title) override {
    choice_.title = title;
    // Compares with the document as it was opened. The widget's options are const, so this
    // baseline cannot move while the dialog is open, and no separate "touched" flag has to be kept
    // in step.
    return metadataIsDirty(widget().options.document, choice_);
  }
  kit::Json payload(const std::string& title) override {
    choice_.title = title;
    // The last argument tells whether specialties were offered at all. An empty list still counts
    // as offered; only an absent one does not.
    return buildMetadataPayload(widget().options.document, choice_, widget().options.specialties.has_value());
  }
  kit::Future<void> pickStage() {
    // The picker can outlast this dialog. Holding the state here keeps choice_ and mounted()
    // usable after the co_await.
    auto self = retain();
    if (!widget().options.pickStage) co_return;
    kit::Future<std::optional<projects::ProjectStagePick>> picking = widget().options.pickStage(context());
    std::optional<projects::ProjectStagePick> picked = co_await picking;
    // The dialog may have closed while the picker was open, so nothing is touched once it is
    // unmounted. An empty answer leaves the current stage as it is.
    if (!mounted() || !picked) co_return;
    // picked is captured by reference, so this relies on edited() running the callback before the
    // coroutine ends.
    edited([this, &picked] { choice_.stage = picked->stage; });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectDocumentsStrings s = ProjectDocumentsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const ProjectDocument& document = widget().options.document;
    kit::ui::WidgetList fields = titleAndKind(s, choice_.kind, [this](ProjectDocumentKind kind) {
      edited([this, kind] {
        choice_.kind = kind;
        // Changes sharing in the same edit as the kind, so no build sees a shared agreement. The
        // tick is not remembered: going from a shared document to agreement and back to
        // documentation leaves sharing off until it is ticked again.
        if (kind == ProjectDocumentKind::agreement) choice_.shared = false;
      });
    });
    fields.push_back(kit::ui::keyed<material::ListTile>(
        kit::ui::Key("project-document-stage"),
        material::ListTileOptions{.leading = make<kit::ui::Icon>("flag"),
                                  .title = choice_.stage ? choice_.stage->title : t("noStage"),
                                  .trailing = make<kit::ui::Icon>("edit"),
                                  .onTap = [this] { kit::spawn(pickStage()); },
                                  .dense = true,
                                  .semanticsIdentifier = "project-document-stage"}));
    kit::ui::WidgetList purposes;
    // The purpose's name serves both as key suffix and as text key, so a new purpose also needs a
    // string under that name.
    for (ProjectDocumentPurpose purpose : kProjectDocumentPurposes) {
      purposes.push_back(kit::ui::keyed<material::FilterChip>(
          kit::ui::Key(std::string("project-document-purpose-") +
                       std::string(projectDocumentPurposeName(purpose))),
          t(projectDocumentPurposeName(purpose)),
          material::ChipOptions{.selected = choice_.purposes.contains(purpose),
                                .onSelected = [this, purpose](bool on) {
                                  // purpose is captured by value because the loop variable is gone
                                  // by the time the chip is tapped.
                                  edited([this, purpose, on] {
                                    if (on) {
                                      choice_.purposes.insert(purpose);
                                    } else {
                                      choice_.purposes.erase(purpose);
                                    }
                                  });
                                }}));
    }
    fields.push_back(
        make<kit::ui::Wrap>(std::move(purposes), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // A document without a current version counts as not CAD and so still gets the sharing row.
    const bool cad = document.currentVersion && document.currentVersion->isCad();
    if (!cad) {
      // For an agreement the row stays visible but receives an empty callback, which disables it.
      // Both arms name the std::function type because a lambda and an empty function have no
      // common type of their own.
      const bool agreement = choice_.kind == ProjectDocumentKind::agreement;
      fields.push_back(kit::ui::keyed<material::CheckboxListTile>(
          kit::ui::Key("project-document-share-assignees"), t("shareAssignees"),
          material::CheckboxOptions{
              .value = choice_.shared,
              .onChanged = agreement
                               ? std::function<void(std::optional<bool>)>()
                               : std::function<void(std::optional<bool>)>([this](std::optional<bool> on) {
                                   edited([this, on] { choice_.shared = on.value_or(false); });
                                 }),
              .semanticsIdentifier = "project-document-share-assignees"},
          t("shareAssigneesHint")));
    }
    // An empty list still shows the heading and the hint, with no boxes under them.
    if (widget().options.specialties) {
      const projects::ProjectSpecialtyStrings specialty = projects::ProjectSpecialtyStrings::of(context);
      fields.push_back(make<kit::ui::Text>(
          std::string(specialty.text("links")),
          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
      fields.push_back(make<kit::ui::Text>(std::string(specialty.text("linkHint"))));
      for (const projects::ProjectSpecialty& item : *widget().options.specialties) {
        // Read from choice_, not from the document, so the box follows edits. It also decides
        // whether an archived specialty can be changed: linked and archived is enabled, but once
        // unticked the next build finds linked false and disables the box, so the link cannot be
        // put back here.
        const bool linked = choice_.specialtyIds.contains(item.specialtyId);
        const std::string label =
            item.isArchived() ? item.name + " · " + std::string(specialty.text("archived")) : item.name;
        // Copied so that the callback does not depend on the list element.
        const projects::ProjectSpecialtyId id = item.specialtyId;
        fields.push_back(kit::ui::keyed<material::CheckboxListTile>(
            kit::ui::Key("project-document-specialty-" + id.value()), label,
            material::CheckboxOptions{.value = linked,
                                      .onChanged = (!item.isArchived() || linked)
                                                       ? std::function<void(std::optional<bool>)>(
                                                             [this, id](std::optional<bool> on) {
                                                               edited([this, id, on] {
                                                                 if (on.value_or(false)) {
                                                                   choice_.specialtyIds.insert(id);
                                                                 } else {
                                                                   choice_.specialtyIds.erase(id);
                                                                 }
                                                               });
                                                             })
                                                       : std::function<void(std::optional<bool>)>(),
                                      .semanticsIdentifier = "project-document-specialty-" + id.value()}));
      }
    }
    return dialog(context, s, std::move(fields));
  }

 private:
  // The working copy of the choices. Its title is brought up to date only inside changed() and
  // payload(), so code elsewhere must not read the title from here.
  MetadataChoice choice_{};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectDocumentMetadataDialog::createState() const {
  return std::make_unique<MetadataDialogState>();
}

kit::Future<std::optional<kit::Json>> showProjectDocumentMetadataDialog(
    kit::ui::BuildContext& context, ProjectDocumentMetadataOptions options,
    std::shared_ptr<std::weak_ptr<kit::ui::material::Route>> route) {
  material::Route::Builder builder = [options = std::move(options),
                                      route](kit::ui::BuildContext& c) -> WidgetPtr {
    // The route exists only once the dialog is being built, so it is handed out from inside the
    // builder. It goes out as a weak pointer, which does not keep a closed route alive. A caller
    // that never closes the dialog itself may pass null.
    if (route) *route = material::routeOf(c);
    // Copies the options instead of moving them, so the builder can run again.
    return make<ProjectDocumentMetadataDialog>(options);
  };
  material::DialogOptions shown{.barrierDismissible = true};
  return material::showDialog<kit::Json>(context, std::move(builder), std::move(shown));
}

}  // namespace talvaris::project_documents
