// The party picker: search pages, continuation, the partial and failed states, selection bound to the
// search's context, and the share acceptance, registry lookup and manual creation around them.
#include "src/modules/parties/ui/party_picker.h"
#include "kit/async/request_clock.h"

#include <set>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/logic/party_search.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/modules/parties/ui/party_sharing.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// The search's recorded context: what a selection must still match.
struct PickerSearchContext {
  ActiveOrganizationContextSnapshot snapshot;
  int epoch = 0;
};

class PartyPickerState final : public ui::ConsumerState<PartyPicker> {
 public:
  void initState() override {
    query_ = std::make_shared<ui::TextEditingController>(widget().options.initialQuery);
    ref().listenManual(activeOrganizationContextSnapshotProvider,
                       [this](const ActiveOrganizationContextSnapshot&) { reset(); });
    ref().listenManual(sessionAuthEpochProvider, [this](const int&) { reset(); });
    if (!widget().options.initialQuery.empty()) kit::spawn(search(false));
  }

  void didUpdateWidget(const PartyPicker& old) override {
    const PartyPickerOptions& now = widget().options;
    if (old.options.kind != now.kind || old.options.organizationId != now.organizationId ||
        old.options.searchSource != now.searchSource) {
      clear();
      query_->setText("");
    }
  }

  void dispose() override {
    clock_.invalidate();
    query_.reset();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const PartyPickerOptions& options = widget().options;
    const material::ThemeData& theme = material::Theme::of(context);

    ui::WidgetList lines;
    lines.push_back(ui::make<PartyShareAcceptance>(PartyShareAcceptanceOptions{
        .onAccepted = options.onSelected, .kind = options.kind, .organizationId = options.organizationId}));
    lines.push_back(ui::make<ui::Text>(text("partySearchFirst")));
    lines.push_back(ui::keyed<material::TextField>(
        ui::Key("party-picker-query"),
        material::TextFieldOptions{.controller = query_,
                                   .decoration = {.labelText = text("partySearchName")},
                                   .textInputAction = material::TextInputAction::search,
                                   .maxLength = 160,
                                   .onChanged = [this](const std::string&) { clear(); },
                                   .onSubmitted = [this](const std::string&) { kit::spawn(search(false)); },
                                   .semanticsIdentifier = "party-picker-query"}));
    lines.push_back(ui::make<ui::Align>(
        ui::keyed<AppButton>(ui::Key("party-picker-search"), text("partySearch"),
                             AppButtonOptions{.onPressed = searching_ ? std::function<void()>()
                                                                      : [this] { kit::spawn(search(false)); },
                                              .icon = "search"}),
        ui::Alignment::centerLeft()));
    if (searching_) {
      lines.push_back(ui::make<ui::Semantics>(
          ui::SemanticsProperties{.label = text("partySearching")},
          ui::keyed<material::LinearProgressIndicator>(ui::Key("party-picker-searching"))));
    }
    if (failed_)
      lines.push_back(partyLinkErrorText(context, "party-picker-failed", text("partySearchFailed")));
    if (partial_ && !searching_ && !failed_) {
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-picker-partial"), text("partySearchPartial")));
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(ui::Key("party-picker-retry"), text("partySearchRetry"),
                               AppButtonOptions{.onPressed = [this] { kit::spawn(search(false)); },
                                                .icon = "refresh",
                                                .variant = AppButtonVariant::secondary}),
          ui::Alignment::centerLeft()));
    }
    if (searched_ && !failed_ && !partial_ && !searching_ && results_.empty()) {
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-picker-empty"), text("partySearchEmpty")));
    }
    const kit::RequestClock<>::Ticket shownGeneration = clock_.current();
    for (const PartyProjection& party : results_) {
      const std::string line =
          party.accountLinked
              ? text("partyAccountLinked")
              : std::string(strings.composedText("partyState", partySourceStateName(party.state),
                                                 "partyStateprovisional"));
      ui::GestureDetector::Callbacks tap;
      if (!searching_) tap.onTap = [this, party, shownGeneration] { select(party, shownGeneration); };
      material::FocusableOptions focus{.onActivate = tap.onTap,
                                       .ring = {.radius = ui::BorderRadius::circular(18)}};
      lines.push_back(ui::keyed<ui::GestureDetector>(
          ui::Key("party-picker-result-" + party.ref.id().value()), std::move(tap),
          ui::make<material::Focusable>(
              ui::make<shared::controls::AppCard>(ui::make<ui::Row>(ui::WidgetList{
                  ui::make<ui::Expanded>(partyLinkColumn(
                      {ui::make<ui::Text>(party.displayName,
                                          ui::TextOptions{.style = theme.textTheme.titleSmall}),
                       ui::make<ui::Text>(line)},
                      4)),
                  ui::make<ui::Icon>("chevron_right")})),
              std::move(focus))));
    }
    if (hasMore_ && !failed_) {
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(
              ui::Key("party-picker-more"), text("partyLoadMore"),
              AppButtonOptions{
                  .onPressed = searching_ ? std::function<void()>() : [this] { kit::spawn(search(true)); },
                  .variant = AppButtonVariant::secondary}),
          ui::Alignment::centerLeft()));
    }
    if (options.kind == PartyKind::organization && searched_ && !failed_ && !searching_) {
      lines.push_back(ui::make<PartyRegistryLookupPanel>(
          PartyRegistryLookupPanelOptions{.organizationId = options.organizationId}));
    }
    if (options.onCreateManual) {
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(
              ui::Key("party-picker-create-manual"), text("partyCreateManual"),
              AppButtonOptions{.onPressed = searching_ ? std::function<void()>() : options.onCreateManual,
                               .icon = "person_add",
                               .variant = AppButtonVariant::ghost}),
          ui::Alignment::centerLeft()));
    }
    return partyLinkColumn(std::move(lines), 10);
  }

 private:
  // A context or session change: the clear step and an empty query.
  void reset() {
    clear();
    if (query_) query_->setText("");
  }

  void clear() {
    clock_.invalidate();
    if (!mounted()) return;
    setState([this] {
      results_.clear();
      searching_ = false;
      failed_ = false;
      searched_ = false;
      hasMore_ = false;
      partial_ = false;
      recorded_.reset();
    });
  }

  std::optional<OrganizationId> snapshotOrganization(
      const ActiveOrganizationContextSnapshot& snapshot) const {
    if (!snapshot.fingerprint) return std::nullopt;
    return snapshot.fingerprint->organizationId;
  }

  bool currentFor(const PickerSearchContext& recorded, kit::RequestClock<>::Ticket generation) {
    if (!mounted() || !clock_.isLatest(generation)) return false;
    const ActiveOrganizationContextSnapshot& snapshot = ref().read(activeOrganizationContextSnapshotProvider);
    if (!(snapshot == recorded.snapshot) || !sessionEpochIsCurrent(ref(), recorded.epoch)) return false;
    const std::optional<OrganizationId>& organization = widget().options.organizationId;
    return !organization || snapshotOrganization(snapshot) == organization;
  }

  void select(const PartyProjection& party, kit::RequestClock<>::Ticket shownGeneration) {
    if (!recorded_ || !currentFor(*recorded_, shownGeneration)) return;
    if (widget().options.onSelected) widget().options.onSelected(party);
  }

  kit::Future<void> search(bool continuation) {
    const std::string query(kit::text::trim(query_->text()));
    const std::size_t length = kit::text::utf16Length(query);
    if (searching_ || length < 2 || length > 160) co_return;
    kit::WeakRef<PartyPickerState> self = weak_.get();
    const PickerSearchContext recorded{ref().read(activeOrganizationContextSnapshotProvider),
                                       ref().read(sessionAuthEpochProvider)};
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    const PartyPickerOptions options = widget().options;
    if (options.organizationId && snapshotOrganization(recorded.snapshot) != options.organizationId)
      co_return;
    std::optional<PartyId> cursor;
    if (continuation && !results_.empty()) cursor = results_.back().ref.id();
    setState([this, continuation] {
      searching_ = true;
      failed_ = false;
      if (!continuation) {
        results_.clear();
        partial_ = false;
      }
    });
    std::optional<PartySearchPage> page;
    std::vector<PartyProjection> combined;
    bool failure = false;
    try {
      std::shared_ptr<PartySearchSource> source = options.searchSource;
      if (!source) source = std::make_shared<DirectoryPartySearchSource>(ref().read(partyDirectoryProvider));
      page = co_await source->search(cursor, options.kind, options.organizationId, query);
    } catch (...) {
      failure = true;
    }
    if (self.get() == nullptr || !currentFor(recorded, generation)) co_return;
    if (!failure) {
      try {
        std::vector<PartyProjection> items = validatePartySearchSlice(page->items(), cursor, options.kind);
        if (continuation) combined = results_;
        std::set<PartyId> ids;
        for (const PartyProjection& party : combined) ids.insert(party.ref.id());
        for (PartyProjection& party : items) {
          if (!ids.insert(party.ref.id()).second || (party.kind && *party.kind != options.kind)) {
            throw kit::FormatError("Invalid party page");
          }
          combined.push_back(std::move(party));
        }
      } catch (...) {
        failure = true;
      }
    }
    if (failure) {
      setState([this] {
        searching_ = false;
        failed_ = true;
      });
      co_return;
    }
    setState([&] {
      results_ = std::move(combined);
      searching_ = false;
      searched_ = true;
      hasMore_ = page->hasMore() == true;
      partial_ = partial_ || page->partialFailure();
      recorded_ = recorded;
    });
  }

  std::shared_ptr<ui::TextEditingController> query_;
  std::vector<PartyProjection> results_;
  bool searching_ = false;
  bool failed_ = false;
  bool searched_ = false;
  bool hasMore_ = false;
  bool partial_ = false;
  kit::RequestClock<> clock_;
  std::optional<PickerSearchContext> recorded_;
  kit::WeakFactory<PartyPickerState> weak_{this};
};

}  // namespace

std::unique_ptr<ui::StateBase> PartyPicker::createState() const {
  return std::make_unique<PartyPickerState>();
}

}  // namespace talvaris::parties
