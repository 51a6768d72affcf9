// The organization extensions page.
#include "src/workspace/organization_extensions_page.h"

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

// Empty by default. The page below does not read this provider; it builds the sections passed to
// its constructor.
const kit::Provider<std::vector<ExtensionSectionBuilder>> organizationExtensionSectionsProvider(
    [](kit::Ref&) { return std::vector<ExtensionSectionBuilder>(); });

WidgetPtr OrganizationExtensionsPage::build(BuildContext& context, WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int authEpoch = ref.watch(sessionAuthEpochProvider);
  // Without a fingerprint there is no confirmed membership, and the role stays empty.
  const std::optional<MembershipRole> role =
      snapshot.fingerprint ? std::optional(snapshot.fingerprint->membershipRole) : std::nullopt;
  const WorkspaceTexts strings = WorkspaceTexts::of(context);
  // An empty optional equals neither role, so a missing context falls into the "workspace
  // required" branch without a check of its own.
  const bool actor = role == MembershipRole::owner || role == MembershipRole::member;
  WidgetList children;
  if (actor) {
    children.push_back(keyed<Text>(Key("organization-extensions-intro"),
                                   std::string(strings.text("organizationExtensionsIntro"))));
    // Each section is copied into its closure because the Builder runs it later, with a context of
    // its own, after this loop has ended.
    for (const ExtensionSectionBuilder& section : sections) {
      // A section that builds nothing takes no space.
      children.push_back(make<Builder>([section](BuildContext& inner) -> WidgetPtr {
        WidgetPtr built = section(inner);
        if (!built) return SizedBox::shrink();
        return make<Padding>(EdgeInsets::only(0, 16, 0, 0), std::move(built));
      }));
    }
  } else {
    children.push_back(keyed<Text>(Key("organization-extensions-workspace-required"),
                                   std::string(strings.text("organizationExtensionsWorkspaceRequired"))));
  }
  // The key joins both epochs, so epochs 2 and 5 give "organization-extensions-2-5". A new session
  // or organization context changes the key, and the framework then drops the old subtree with its
  // state instead of carrying half-entered data over. An ordinary rebuild keeps the key and the
  // state.
  WidgetPtr list = keyed<SingleChildScrollView>(
      Key("organization-extensions-" + std::to_string(authEpoch) + "-" + std::to_string(snapshot.epoch)),
      make<Padding>(
          EdgeInsets::all(24),
          make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch})));
  // This key is constant, so the frame stays while the keyed body is replaced. The back button's
  // fallback is "/settings" for an owner and "/" for everybody else, including a person without a
  // role.
  return keyed<Scaffold>(
      Key("organization-extensions-page"),
      ScaffoldOptions{.appBar = make<AppBar>(AppBarOptions{
                          .title = std::string(strings.text("offerCategoryExtensions")),
                          .leading = make<SizedBox>(
                              100, -1,
                              make<shared::controls::AppBackButton>(shared::controls::AppBackButtonOptions{
                                  .fallbackLocation = role == MembershipRole::owner ? "/settings" : "/"}))}),
                      .body = std::move(list)});
}

}  // namespace talvaris
