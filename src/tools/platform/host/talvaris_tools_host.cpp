// The tools host: catalogue, not-found page, public links and the run page with its controller.
#include "src/tools/platform/host/talvaris_tools_host.h"

#include <algorithm>
#include <set>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris {

namespace {

using namespace screen_names;

// Looks the key up in the host's own message table, in the language of the surrounding locale
// scope. Texts that belong to a tool go through its presentation instead, as in toolName().
std::string hostText(kit::ui::BuildContext& context, std::string_view key) {
  return localizeToolMessage(key, kit::ui::LocaleScope::of(context));
}

std::string toolName(const TalvarisTool& tool, const std::string& language) {
  return tool.presentation()->localize(tool.manifest().nameKey(), language);
}

std::string toolDescription(const TalvarisTool& tool, const std::string& language) {
  return tool.presentation()->localize(tool.manifest().descriptionKey(), language);
}

// Gives a null widget when there is no callback, so the app bar has no button that would do
// nothing.
WidgetPtr backButton(const std::function<void()>& back) {
  if (!back) return nullptr;
  return make<material::IconButton>(
      "arrow_back", material::IconButtonOptions{.onPressed = back, .semanticsIdentifier = "tool-back"});
}

// The common frame of the catalogue, not-found and run pages. Implied leading widgets are switched
// off, so the back arrow depends solely on whether the host was given a back callback.
WidgetPtr page(const std::string& title, const std::function<void()>& back, WidgetPtr body) {
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{
          .title = title, .leading = backButton(back), .automaticallyImplyLeading = false}),
      .body = std::move(body)});
}

// One string serves as widget key and as semantics identifier, so tests and accessibility tools
// find the message under the same name. The live region lets a screen reader announce the text
// when it appears or changes without the focus moving there.
WidgetPtr liveText(const std::string& key, const std::string& text, kit::ui::TextStyle style) {
  return kit::ui::keyed<kit::ui::Semantics>(
      kit::ui::Key(key), kit::ui::SemanticsProperties{.identifier = key, .label = text, .liveRegion = true},
      make<kit::ui::Text>(text, kit::ui::TextOptions{.style = style}));
}

// Works on its own copy of the theme, so the caller's theme keeps its fonts. The family is set on
// the theme and on each listed text style, because a style carries a family of its own; a style
// left out of the list would keep the one it had.
material::ThemeData withToolsFont(material::ThemeData theme) {
  theme.fontFamily = kToolsFontFamily;
  for (kit::ui::TextStyle* style :
       {&theme.textTheme.displayLarge, &theme.textTheme.displayMedium, &theme.textTheme.displaySmall,
        &theme.textTheme.headlineLarge, &theme.textTheme.headlineMedium, &theme.textTheme.headlineSmall,
        &theme.textTheme.titleLarge, &theme.textTheme.titleMedium, &theme.textTheme.titleSmall,
        &theme.textTheme.bodyLarge, &theme.textTheme.bodyMedium, &theme.textTheme.bodySmall,
        &theme.textTheme.labelLarge, &theme.textTheme.labelMedium, &theme.textTheme.labelSmall}) {
    style->fontFamily = kToolsFontFamily;
  }
  return theme;
}

// Builds the card for both the catalogue and the related tools. The prefix keeps the two apart:
// the tool "beta" becomes "tool-card-beta" in the first and "related-tool-beta" in the second, as
// widget key and as semantics identifier.
WidgetPtr toolCard(const std::string& keyPrefix, const TalvarisTool& tool, const std::string& language,
                   const std::string& trailingIcon, const std::function<void(const ToolKey&)>& open) {
  // The key is copied because the tap callback outlives this call, while the tool comes in as a
  // plain reference.
  const ToolKey key = tool.manifest().key();
  // Without an open callback onTap stays empty, and the same emptiness turns the tile's enabled
  // flag off, so the card still shows its name and description but cannot be chosen.
  std::function<void()> onTap;
  if (open) onTap = [open, key] { open(key); };
  return kit::ui::keyed<material::Card>(
      kit::ui::Key(keyPrefix + key.value()),
      make<material::ListTile>(material::ListTileOptions{.title = toolName(tool, language),
                                                         .subtitle = toolDescription(tool, language),
                                                         .trailing = make<kit::ui::Icon>(trailingIcon),
                                                         .onTap = onTap,
                                                         .enabled = static_cast<bool>(onTap),
                                                         .semanticsIdentifier = keyPrefix + key.value()}),
      material::CardOptions{});
}

// The catalogue page. It keeps no state: the cards follow the order of the registry, and a choice
// is passed to the open callback as a key, leaving navigation to the owner of the host.
class ToolCatalog final : public kit::ui::StatelessWidget {
 public:
  ToolCatalog(std::shared_ptr<const ToolRegistry> registry, std::function<void(const ToolKey&)> open,
              std::function<void()> back, WidgetPtr header)
      : registry(std::move(registry)),
        open(std::move(open)),
        back(std::move(back)),
        header(std::move(header)) {}

  WidgetPtr build(kit::ui::BuildContext& context) const override {
    const std::string language = kit::ui::LocaleScope::of(context);
    WidgetList items;
    // The gap belongs to the header, so a catalogue without one starts directly with the
    // description.
    if (header) {
      items.push_back(header);
      items.push_back(kit::ui::SizedBox::ofHeight(16));
    }
    items.push_back(make<kit::ui::Text>(hostText(context, "host.catalog.description")));
    items.push_back(kit::ui::SizedBox::ofHeight(12));
    // A missing registry is treated like an empty one: both give the empty text instead of a list.
    if (!registry || registry->tools().empty()) {
      items.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("tools-catalog-empty"),
                                                    hostText(context, "host.catalog.empty")));
    } else {
      for (const auto& tool : registry->tools())
        items.push_back(toolCard("tool-card-", *tool, language, "chevron_right", open));
    }
    return page(hostText(context, "host.catalog.title"), back,
                kit::ui::keyed<kit::ui::SingleChildScrollView>(
                    kit::ui::Key("tools-catalog"),
                    make<kit::ui::Padding>(
                        kit::ui::EdgeInsets::all(16),
                        make<kit::ui::Column>(
                            std::move(items),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}))));
  }

  const std::shared_ptr<const ToolRegistry> registry;
  const std::function<void(const ToolKey&)> open;
  const std::function<void()> back;
  const WidgetPtr header;
};

class UnknownTool final : public kit::ui::StatelessWidget {
 public:
  explicit UnknownTool(std::function<void()> back) : back(std::move(back)) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override {
    return page(
        hostText(context, "host.not_found.title"), back,
        kit::ui::keyed<kit::ui::Center>(kit::ui::Key("tool-not-found"),
                                        make<kit::ui::Text>(hostText(context, "host.not_found.body"))));
  }
  const std::function<void()> back;
};

// Holds only the configuration of a run page. Each host build makes a new one, while
// ToolRunPageState lives on and decides whether its controller still fits the new configuration.
class ToolRunPage final : public kit::ui::StatefulWidget {
 public:
  ToolRunPage(std::shared_ptr<const TalvarisTool> tool, ToolHostServices services, std::function<void()> back,
              std::vector<std::shared_ptr<const TalvarisTool>> related,
              std::function<void(const ToolKey&)> open)
      : tool(std::move(tool)),
        services(std::move(services)),
        back(std::move(back)),
        related(std::move(related)),
        open(std::move(open)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;

  const std::shared_ptr<const TalvarisTool> tool;
  const ToolHostServices services;
  const std::function<void()> back;
  const std::vector<std::shared_ptr<const TalvarisTool>> related;
  const std::function<void(const ToolKey&)> open;
};

// Owns the run controller. From initState() to dispose() there is exactly one attached controller,
// which build() relies on when it dereferences controller_ without a check.
class ToolRunPageState final : public kit::ui::State<ToolRunPage> {
 private:
  void initState() override { attach(); }

  // When the definition and services match, the running controller stays, and with it progress and
  // result, although the widget may now hold another tool object. Otherwise the old controller
  // must be detached before attach() overwrites both fields, or its listener could no longer be
  // removed and it would never be disposed.
  void didUpdateWidget(const ToolRunPage& old) override {
    if (keepsToolRunController(*old.tool, old.services, *widget().tool, widget().services)) return;
    detach();
    attach();
  }

  void dispose() override { detach(); }

  // Creates the controller for the current widget and redraws the page on each of its
  // notifications.
  void attach() {
    controller_ = ToolRunController::create(widget().services, widget().tool);
    stopListening_ = controller_->addListener([this] {
      // The check keeps a notification from calling setState() on a state that is no longer in the
      // tree.
      if (mounted()) setState();
    });
  }

  // The listener goes first, so nothing the controller reports while being disposed can reach
  // setState(). Both fields end up empty, which makes a second call do nothing.
  void detach() {
    if (stopListening_) stopListening_();
    stopListening_ = nullptr;
    if (controller_) controller_->dispose();
    controller_.reset();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string language = kit::ui::LocaleScope::of(context);
    const TalvarisTool& tool = *widget().tool;
    // Kept as a named local because the integration keys and the page key below are read from it;
    // the reference taken to the integration keys stays valid until the end of the build.
    const ToolManifest manifest = tool.manifest();
    const ToolRunState& state = controller_->state();
    // The callbacks below capture this shared pointer and not the state object. A callback that is
    // still held after detach() then refers to the controller it was built for, not to a null or a
    // newer one.
    std::shared_ptr<ToolRunController> controller = controller_;

    WidgetList body{make<kit::ui::Text>(toolDescription(tool, language)), kit::ui::SizedBox::ofHeight(16)};
    // Everything the tool's input screen gets from the host. The run callback starts the
    // asynchronous run and returns at once; its outcome arrives later through the controller's
    // listener, which rebuilds the page. Input is disabled while a run is in progress.
    ToolInputBinding input{
        .run = [controller](const kit::Json& value) { kit::spawn(controller->run(value)); },
        .issues = state.issues,
        .enabled = state.status != ToolRunStatus::running,
        .invalidateInput = [controller] { controller->invalidateInput(); },
        .result = state.result,
        .sessionFingerprint = controller->presentationSessionFingerprint(),
        .externalServices = widget().services.externalServices,
    };
    body.push_back(tool.presentation()->buildInput(input, language));

    if (state.status == ToolRunStatus::running) {
      // Progress of 0 is passed on as no value, since nothing has been reported that could be
      // drawn as a share. Progress of 0.4 is passed on as 0.4.
      std::optional<double> value;
      if (state.progress > 0) value = state.progress;
      body.push_back(kit::ui::SizedBox::ofHeight(12));
      body.push_back(make<material::LinearProgressIndicator>(value));
      body.push_back(kit::ui::keyed<kit::ui::Align>(
          kit::ui::Key("tool-cancel"),
          make<material::TextButton>(
              hostText(context, "host.cancel"),
              material::ButtonOptions{.onPressed = [controller] { controller->cancel(); },
                                      .semanticsIdentifier = "tool-cancel"}),
          kit::ui::Alignment::centerLeft()));
    }
    // These are the end states that need an explanation. The status name becomes part of the key,
    // for example "tool-state-cancelled", and the message is built with the tool's presentation so
    // that a tool's own codes can appear in its own words.
    if (state.status == ToolRunStatus::unavailable || state.status == ToolRunStatus::failure ||
        state.status == ToolRunStatus::cancelled) {
      kit::ui::TextStyle style = theme.textTheme.bodyMedium;
      style.color = theme.colorScheme.error;
      body.push_back(kit::ui::SizedBox::ofHeight(12));
      body.push_back(liveText("tool-state-" + std::string(memberName(state.status)),
                              toolRunStateMessage(state, *tool.presentation(), language), style));
    }
    // Depends on the result and not on the status, so whatever result the state carries is shown.
    // The export callbacks start their work without waiting for it.
    if (state.result) {
      std::function<void()> exportDefault = [controller] { kit::spawn(controller->exportResult()); };
      std::function<void(const std::string&)> exportNamed = [controller](const std::string& name) {
        kit::spawn(controller->exportArtifact(name));
      };
      body.push_back(kit::ui::SizedBox::ofHeight(16));
      body.push_back(tool.presentation()->buildResult(
          ToolResultBinding::forHost(widget().services, tool, state.result, exportDefault, exportNamed),
          language));
      const auto& integrations = manifest.optionalIntegrationKeys();
      const bool offersLibrary =
          std::find(integrations.begin(), integrations.end(), "personal_library") != integrations.end();
      // Archiving needs both sides: the host must supply a library and the tool's manifest must
      // list "personal_library". With only one of the two there is no button.
      if (widget().services.personalLibrary && offersLibrary) {
        body.push_back(kit::ui::keyed<kit::ui::Align>(
            kit::ui::Key("tool-archive-result"),
            make<material::TextButton>(
                make<kit::ui::Text>(hostText(context, "host.archive")),
                material::ButtonOptions{
                    .onPressed = [controller] { kit::spawn(controller->archiveResult()); },
                    .icon = make<kit::ui::Icon>("bookmark_border", kit::ui::IconOptions{.size = 18}),
                    .semanticsIdentifier = "tool-archive-result"}),
            kit::ui::Alignment::centerLeft()));
      }
    }
    // Related cards exist only to be opened, so the whole section, heading included, is left out
    // when there is no open callback.
    if (!widget().related.empty() && widget().open) {
      kit::ui::TextStyle heading = theme.textTheme.titleMedium;
      body.push_back(kit::ui::SizedBox::ofHeight(16));
      body.push_back(make<material::Divider>());
      body.push_back(
          make<kit::ui::Text>(hostText(context, "host.related"), kit::ui::TextOptions{.style = heading}));
      for (const auto& other : widget().related) {
        body.push_back(toolCard("related-tool-", *other, language, "open_in_new", widget().open));
      }
    }
    // A message about a side effect is separate from the run status, so it can stand below a
    // result that is still shown. Its key is looked up in the host's table, not in the tool's.
    if (state.effectMessageKey) {
      body.push_back(kit::ui::SizedBox::ofHeight(12));
      body.push_back(liveText("tool-effect-error", hostText(context, *state.effectMessageKey),
                              theme.textTheme.bodyMedium));
    }
    return page(toolName(tool, language), widget().back,
                kit::ui::keyed<kit::ui::SingleChildScrollView>(
                    kit::ui::Key("tool-run-" + manifest.key().value()),
                    make<kit::ui::Padding>(
                        kit::ui::EdgeInsets::all(16),
                        make<kit::ui::Column>(
                            std::move(body),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}))));
  }

  // Shared because the callbacks handed to the input, result and button widgets hold it too.
  std::shared_ptr<ToolRunController> controller_;
  // Removes the listener that attach() registered; empty while no controller is attached.
  std::function<void()> stopListening_;
};

// Defined here because make_unique needs the complete state class, which is declared after the
// widget.
std::unique_ptr<kit::ui::StateBase> ToolRunPage::createState() const {
  return std::make_unique<ToolRunPageState>();
}

// Makes lists comparable without regard to order or repetition: {"a", "b", "a"} and {"b", "a"}
// give the same set.
std::set<std::string> asSet(const std::vector<std::string>& values) {
  return {values.begin(), values.end()};
}

}  // namespace

// Compares manifests, not tool addresses, so a rebuilt tool object with the same definition keeps
// its controller, while a changed input limit, for instance, replaces it. A new manifest field
// that affects a run has to be added to this comparison, or a page would go on with a controller
// made for the old definition.
bool keepsToolRunController(const TalvarisTool& oldTool, const ToolHostServices& oldServices,
                            const TalvarisTool& newTool, const ToolHostServices& newServices) {
  const ToolManifest a = oldTool.manifest();
  const ToolManifest b = newTool.manifest();
  // Access modes are a set in meaning: listing them in another order must not end a run.
  const std::set<ToolAccessMode> modesA(a.accessModes().begin(), a.accessModes().end());
  const std::set<ToolAccessMode> modesB(b.accessModes().begin(), b.accessModes().end());
  const bool sameDefinition =
      a.key() == b.key() && a.productVersion() == b.productVersion() && a.nameKey() == b.nameKey() &&
      a.descriptionKey() == b.descriptionKey() && a.inputSchemaId() == b.inputSchemaId() &&
      a.inputSchemaVersion() == b.inputSchemaVersion() && a.outputSchemaId() == b.outputSchemaId() &&
      a.outputSchemaVersion() == b.outputSchemaVersion() && a.maxInputBytes() == b.maxInputBytes() &&
      a.maxOutputBytes() == b.maxOutputBytes() && modesA == modesB &&
      asSet(a.requiredServiceKeys()) == asSet(b.requiredServiceKeys()) &&
      asSet(a.optionalIntegrationKeys()) == asSet(b.optionalIntegrationKeys());
  // Services count by identity: a newly made service object of the same type is a different one,
  // and the controller is then replaced.
  return sameDefinition && oldServices == newServices;
}

WidgetPtr ToolPublicLinksBar::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  // The lambda captures by reference and is used only within this build; what the button keeps is
  // the copy of the callback stored in its options.
  auto link = [&](const std::string& icon, const std::string& key, const std::function<void()>& onTap,
                  const std::string& id) {
    return make<material::TextButton>(
        make<kit::ui::Text>(hostText(context, key)),
        material::ButtonOptions{.onPressed = onTap,
                                .icon = make<kit::ui::Icon>(icon, kit::ui::IconOptions{.size = 18}),
                                .semanticsIdentifier = id});
  };
  return make<kit::ui::Container>(
      kit::ui::ContainerOptions{.padding = kit::ui::EdgeInsets::symmetric(8, 4),
                                .color = theme.colorScheme.surface},
      make<kit::ui::Row>(
          WidgetList{make<kit::ui::Spacer>(),
                     link("public", "host.navigation.website", links.website, "tools-link-website"),
                     link("person_outline", "host.navigation.account", links.account, "tools-link-account")},
          kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::end}));
}

// Chooses the page in a fixed order: the notFound flag wins, then an absent key means the
// catalogue, then the key is looked up in the registry. A key that is not found, or any key
// without a registry, ends at the not-found page, whereas no key and no registry gives an empty
// catalogue.
WidgetPtr TalvarisToolsHost::build(kit::ui::BuildContext& context) const {
  WidgetPtr pageWidget;
  if (options.notFound) {
    pageWidget = make<UnknownTool>(options.back);
  } else if (!options.selectedKey) {
    pageWidget = make<ToolCatalog>(options.registry, options.openTool, options.back, options.catalogHeader);
  } else if (std::shared_ptr<const TalvarisTool> tool =
                 options.registry ? options.registry->find(*options.selectedKey) : nullptr) {
    std::vector<std::shared_ptr<const TalvarisTool>> related;
    // The open tool is left out by comparing pointers. With alpha and beta registered and alpha
    // selected, only beta remains.
    for (const auto& other : options.registry->tools()) {
      if (other != tool) related.push_back(other);
    }
    // This runs on every build of the host, so servicesFor has to return the same service objects
    // each time. If it made new ones, the run page would see different services after each rebuild
    // and drop its controller together with any result.
    ToolHostServices services = options.servicesFor ? options.servicesFor(*tool) : ToolHostServices{};
    pageWidget =
        make<ToolRunPage>(tool, std::move(services), options.back, std::move(related), options.openTool);
  } else {
    pageWidget = make<UnknownTool>(options.back);
  }
  // The bar goes above whichever page was chosen, and Expanded gives the page the height that is
  // left.
  if (options.publicLinks) {
    pageWidget = make<kit::ui::Column>(WidgetList{make<ToolPublicLinksBar>(*options.publicLinks),
                                                  make<kit::ui::Expanded>(std::move(pageWidget))});
  }
  // Wraps the bar as well as the page, so both take the tools' font while the other theme settings
  // come from the surrounding app.
  return make<material::Theme>(withToolsFont(material::Theme::of(context)), std::move(pageWidget));
}

}  // namespace talvaris
