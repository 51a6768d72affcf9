// The device dialog guard and the archive confirmation.
#include "src/modules/devices/ui/device_dialog_context_guard.h"

#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::devices {

namespace {

using namespace kit::ui::widget_names;

// No active context is passed on as a null pointer. If no fingerprint can be made the answer is
// false, so a missing context counts as a mismatch and never as equal to the opened one.
bool sameContext(const ActiveOrganizationContextFingerprint& opened,
                 const std::optional<PlatformContext>& now) {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(now ? &*now : nullptr);
  return fingerprint && *fingerprint == opened;
}

}  // namespace

WidgetPtr DeviceDialogContextGuard::build(kit::ui::BuildContext&) const {
  // Copied so that the two callbacks below carry their own fingerprint and do not refer back to
  // this widget, which may be replaced while they are still held.
  const ActiveOrganizationContextFingerprint opened = fingerprint;
  return make<shared::dialogs::DialogContextGuard>(
      child, shared::dialogs::DialogContextGuardOptions{
                 .contextMatches =
                     [opened](kit::ui::WidgetRef& ref) {
                       // Watched, so the guard is evaluated again when the active context changes;
                       // a single read would keep the first answer.
                       return sameContext(opened, ref.watch(activeOrganizationPlatformContextProvider));
                     },
                 .listenForMismatch =
                     [opened](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                       // The second path reacts to a change as an event instead of during a build.
                       // It compares again on each notification, so an update that leaves the
                       // fingerprint equal does not report a mismatch. The guard's close result is
                       // false, the same value the archive dialog's cancel button returns, so a
                       // caller can treat both as not confirmed.
                       ref.listen(activeOrganizationPlatformContextProvider,
                                  [opened, mismatch](const std::optional<PlatformContext>& now) {
                                    if (!sameContext(opened, now)) mismatch();
                                  });
                     },
                 .closeResult = false});
}

// Only asks: the dialog pops true on confirm and false on cancel, and the caller does the
// archiving or restoring. The restore flag switches the texts and the icon, but the button keys
// stay the same in both modes.
WidgetPtr DeviceArchiveConfirmDialog::build(kit::ui::BuildContext& context) const {
  DeviceStrings s = DeviceStrings::of(context);
  // The lead, a blank line, then the device and serial lines, which both modes share. Archiving
  // adds another blank line and the soft notice; restoring ends at the serial number.
  std::string body = std::string(restore ? s.restoreConfirmLead() : s.archiveConfirmLead()) + "\n\n" +
                     s.archiveConfirmDeviceLine(device.manufacturer, device.model) + "\n" +
                     s.archiveConfirmSerial(device.serialNumber);
  if (!restore) body += "\n\n" + std::string(s.archiveConfirmSoftNotice());
  // The button callbacks outlive this build call, so they hold the context by pointer. It is valid
  // only while the dialog is mounted, so they must not be kept or run after it closes.
  kit::ui::BuildContext* ctx = &context;
  return kit::ui::keyed<shared::controls::AppDialog>(
      "device_archive_confirm_dialog",
      shared::controls::AppDialogOptions{
          .title = std::string(restore ? s.restoreConfirmTitle() : s.archiveConfirmTitle()),
          .content = make<kit::ui::Text>(body),
          .actions = {kit::ui::keyed<material::TextButton>(
                          "device_archive_cancel_button", std::string(s.cancel()),
                          material::ButtonOptions{
                              .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                      kit::ui::keyed<material::FilledButton>(
                          "device_archive_confirm_button",
                          std::string(restore ? s.restoreTooltip() : s.archiveTooltip()),
                          material::ButtonOptions{
                              .onPressed = [ctx] { material::Navigator::of(*ctx).pop(true); }})},
          .icon = restore ? "unarchive" : "archive",
          .maxWidth = 480});
}

}  // namespace talvaris::devices
