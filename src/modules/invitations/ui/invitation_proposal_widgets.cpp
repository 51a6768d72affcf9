// The invitation preview, role choice and proposal summary.
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"

#include <algorithm>
#include <array>

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/invitations/access_invitation_values.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/app_localizations.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Builds the read-only texts and the role choice that describe an invitation, both before it is
// sent and when it is listed. The build methods turn their const fields into keyed caption lines
// through line() and roleText(), and keep no state between builds. The summary also sends its
// capability keys through groupInvitationProposalCapabilities(), which sorts them into modules in
// display order, and then labels each key's action with invitationCapabilityActionLabel(). The
// fixed module order below leads that display order; modules known only to the capability
// catalogue follow it.
constexpr std::array<std::string_view, 11> kFixedModuleOrder{
    "projects",    "resources",        "customers",
    "locations",   "devices",          "service_history",
    "maintenance", "service_requests", "machine_service_work_orders",
    "inventory",   "calendar"};

// "—" without a role; the label of another role for a text no role names.
std::string roleText(BuildContext& context, std::optional<MembershipRole> role, bool otherRole = false) {
  // The dash appears only when there is neither a role nor the otherRole flag. With otherRole set
  // and no role, the empty optional goes on to roleLabel(), which picks the text for it. A role
  // that is present wins whatever the flag says.
  if (!role && !otherRole) return "—";
  return std::string(TalvarisOrganizationContextStrings::of(context).roleLabel(role));
}

// An empty key gives a plain Text, so a caller without a stable identifier does not create a
// widget with an empty key.
WidgetPtr line(const std::string& key, std::string_view caption, const std::string& value) {
  std::string text = std::string(caption) + ": " + value;
  if (key.empty()) return make<Text>(std::move(text));
  return keyed<Text>(Key(key), std::move(text));
}

}  // namespace

// Three actions have translated labels. Any other action falls back to its own text with
// underscores turned into spaces, so "assign_work" becomes "assign work" in every language; a new
// action needs a branch here to be translated.
std::string invitationCapabilityActionLabel(const InvitationStrings& strings, const std::string& action) {
  if (action == "view") return std::string(strings.actionView());
  if (action == "manage") return std::string(strings.actionManage());
  if (action == "archive") return std::string(strings.actionArchive());
  std::string text = action;
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// Works in two passes: first the complete module order is fixed, then the decoded keys are scanned
// once per module. A module without keys gives no group, so an empty result means that no key
// matched a module in that order.
std::vector<std::pair<std::string, std::vector<std::string>>> groupInvitationProposalCapabilities(
    const std::vector<std::string>& keys) {
  const OrderedTextSet decoded = OrganizationMemberCapabilityCatalog::decodeStored(keys);
  std::vector<std::string> order(kFixedModuleOrder.begin(), kFixedModuleOrder.end());
  for (const auto& [module, entries] : groupOrganizationMemberCapabilitiesByPresentationModule()) {
    // The lookup keeps each module in the order once. A repeated module would produce the same
    // group twice, because the loop below scans all keys for every entry.
    if (std::find(order.begin(), order.end(), module) == order.end()) order.push_back(module);
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const std::string& module : order) {
    std::vector<std::string> inModule;
    for (const std::string& key : decoded) {
      const OrganizationMemberCapability* entry = OrganizationMemberCapabilityCatalog::byKey(key);
      // A key the catalogue does not know has no entry and joins no group. The null check must
      // come before the module is read.
      if (entry && entry->presentationModuleKey == module) inModule.push_back(key);
    }
    if (!inModule.empty()) groups.emplace_back(module, std::move(inModule));
  }
  return groups;
}

// The recipient is printed as given, so the caller supplies any placeholder for an empty one; only
// a missing role is replaced here, by roleText().
WidgetPtr InvitationCreatePreview::build(BuildContext& context) const {
  const InvitationStrings strings = InvitationStrings::of(context);
  return make<Column>(
      WidgetList{line("invitation-create-preview-organization", strings.organization(), organizationLabel),
                 line("invitation-create-preview-recipient", strings.recipient(), recipient),
                 line("invitation-create-preview-role", strings.proposedRole(), roleText(context, role))},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min});
}

WidgetPtr InvitationAllowedRoleChoice::build(BuildContext& context) const {
  const InvitationStrings strings = InvitationStrings::of(context);
  const TalvarisOrganizationContextStrings labels = TalvarisOrganizationContextStrings::of(context);
  WidgetList children{make<Text>(std::string(strings.proposedRole()),
                                 TextOptions{.style = Theme::of(context).textTheme.titleSmall})};
  for (const MembershipRole role : roles) {
    // Stays empty when the choice is disabled or no handler was given, so the tiles still show the
    // selected role but have nothing to call.
    std::function<void(const MembershipRole&)> changed;
    if (enabled && onChanged) changed = onChanged;
    children.push_back(make<RadioListTile<MembershipRole>>(
        std::string(labels.roleLabel(std::optional<MembershipRole>(role))), role,
        RadioOptions<MembershipRole>{
            .groupValue = selected,
            .onChanged = changed,
            .semanticsIdentifier = "invitation-create-role-" + std::string(membershipRoleWire(role))}));
  }
  return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                       .mainAxisSize = MainAxisSize::min});
}

// Organization, relationship and role lines are present in every summary; the recipient and the
// rights depend on the proposal. The order of the pushes is the order on screen.
WidgetPtr OrganizationInvitationProposalSummary::build(BuildContext& context) const {
  const InvitationStrings strings = InvitationStrings::of(context);
  const AppLocalizations& l10n = AppLocalizations::of(context);
  WidgetList children{
      line("invitation-proposal-organization", strings.organization(), proposal.organizationLabel)};
  // Trimming serves only the test: an address of nothing but spaces gets no line, while any other
  // is shown as it was supplied.
  if (proposal.recipientEmail && !kit::text::trim(*proposal.recipientEmail).empty())
    children.push_back(line("invitation-proposal-recipient", strings.recipient(), *proposal.recipientEmail));
  // The view points into the proposal held by this widget, so it stays valid for the label call
  // below without copying the text.
  const std::optional<std::string_view> relationship =
      proposal.relationship ? std::optional<std::string_view>(*proposal.relationship) : std::nullopt;
  children.push_back(line("invitation-proposal-relationship", strings.relationship(),
                          invitationProposalRelationshipLabel(l10n, relationship)));
  children.push_back(line("invitation-proposal-role", strings.proposedRole(),
                          roleText(context, proposal.role, proposal.otherRole)));
  // Existing membership takes precedence over showPermissions: a person who already belongs sees
  // the notice, and the proposed rights are left out.
  if (alreadyMember) {
    children.push_back(make<SizedBox>(-1, 8));
    children.push_back(
        keyed<Text>(Key("invitation-proposal-already-member"), std::string(strings.proposalAlreadyMember())));
  } else if (proposal.showPermissions) {
    children.push_back(make<SizedBox>(-1, 12));
    children.push_back(make<Text>(std::string(strings.proposedPermissions()),
                                  TextOptions{.style = Theme::of(context).textTheme.titleSmall}));
    const auto groups = groupInvitationProposalCapabilities(proposal.capabilityKeys);
    if (groups.empty()) {
      children.push_back(keyed<Text>(Key("invitation-proposal-empty-rights"),
                                     std::string(strings.proposalBasicMembership())));
    } else {
      // Checks the raw keys, not the groups, since grouping has already dropped the unknown ones
      // and could no longer tell that something is absent. The rights that were recognised are
      // still listed under the warning.
      if (!OrganizationMemberCapabilityCatalog::isComplete(proposal.capabilityKeys)) {
        TextStyle warning = Theme::of(context).textTheme.bodyMedium;
        warning.color = Theme::of(context).colorScheme.error;
        children.push_back(keyed<Text>(Key("invitation-proposal-incomplete-rights"),
                                       std::string(strings.proposalIncompleteRights()),
                                       TextOptions{.style = warning}));
      }
      for (const auto& [module, keys] : groups) {
        const std::string moduleName = resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(module));
        WidgetList lines;
        // Keys in a group were resolved by the catalogue during grouping, so the raw key is only a
        // fallback label. A module "devices" with keys for view and manage gives two lines, each
        // starting with the module's display name.
        for (const std::string& key : keys) {
          const OrganizationMemberCapability* entry = OrganizationMemberCapabilityCatalog::byKey(key);
          lines.push_back(keyed<Text>(
              Key("invitation-proposal-right-" + key),
              moduleName + ": " + invitationCapabilityActionLabel(strings, entry ? entry->action : key)));
        }
        children.push_back(make<Padding>(
            EdgeInsets::only(0, 4, 0, 0),
            make<Column>(std::move(lines), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                       .mainAxisSize = MainAxisSize::min})));
      }
    }
  }
  return keyed<Column>(
      Key("invitation-proposal-summary"), std::move(children),
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min});
}

}  // namespace talvaris::invitations
