// The Talvaris executable: the main window "Talvaris" (1280x720 logical pixels at 10,10) running the
// application. It reads no command-line option (Qt takes its own). The environment file is the one
// TALVARIS_ENV_FILE names (its owner's alone), else "assets/.env" beside the executable. The first screen is
// the one past the splash page (the sign-in page, the signed-in home or a start-up error screen).
// TALVARIS_SCREENSHOT=<file.png> writes the window to that file once start-up has settled
// (TALVARIS_SCREENSHOT_DELAY_MS after the first screen was painted, 1500 by default) and exits.
// TALVARIS_FIRST_FRAME=1 prints "first-frame <ms since main> compose <ms>" (the second: creating the
// composition root and its provider overrides) once the first screen has been painted and exits (the start-up
// benchmark's mark). Built as `talvaris-e2e` (TALVARIS_E2E_PROBE), it also carries the end-to-end walk's
// probe (e2e/probe.h).
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/timer.h"
#include "kit/paint/text_style.h"
#include "kit/qt/qt_clipboard.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_file_picker.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/qt_image_codec.h"
#include "kit/qt/qt_network_library.h"
#include "kit/qt/qt_pdf_writer.h"
#include "kit/qt/qt_platform_state.h"
#include "kit/qt/qt_preferences.h"
#include "kit/qt/qt_process_launcher.h"
#include "kit/qt/qt_surface_memory.h"
#include "kit/qt/qt_svg_library.h"
#include "kit/qt/qt_temporary_storage.h"
#include "kit/qt/qt_url_launcher.h"
#include "kit/time/clock.h"
#include "kit/ui/image.h"
#include "kit/ui/ui_root.h"
#include "runner/fallback_secret_store.h"
#include "runner/shared/environment_file.h"
#include "src/app/cmms_app.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/main/global_error_notice.h"
#include "src/main/startup_error_app.h"
#include "src/main/supabase_configuration.h"
#include "src/main/talvaris_main.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#ifdef TALVARIS_E2E_PROBE
#include "e2e/probe.h"
#endif

namespace {

constexpr kit::ui::Size kWindowSize{1280, 720};  // logical pixels

std::optional<std::string> readEnvironmentFileOfExecutable() {
  return talvaris::runner::readEnvironmentFile(std::getenv("TALVARIS_ENV_FILE"),
                                               QCoreApplication::applicationDirPath().toStdString());
}

bool environmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}

kit::ui::TextStyle interStyle(int weight, double size) {
  kit::ui::TextStyle style;
  style.fontWeight = weight;
  style.fontSize = size;
  return style;
}

// The weights and sizes the sign-in page and the workspace draw first, about in the order they are laid
// out: Inter from regular to bold. Their faces are added before the first layout, and their font patterns
// are substituted ahead (runner/font_match.cpp); one that is not here costs its substitution when it is
// first drawn. Icons are drawn from the icon font's file itself (kit/qt/qt_icon_glyphs.h), which the font
// database then needs not know.
std::vector<kit::ui::TextStyle> firstFrameTextStyles() {
  return {interStyle(400, 16), interStyle(500, 14), interStyle(700, 22), interStyle(700, 24),
          interStyle(400, 14), interStyle(700, 16), interStyle(400, 12), interStyle(600, 12),
          interStyle(700, 36), interStyle(500, 12), interStyle(500, 16)};
}

// Fontconfig's start (several milliseconds, what the first frame waits for longest) begins ahead of the
// executable's other static initializers and overlaps them, Qt's start and the composition's. What the
// reading thread touches is fontconfig's and function-local statics: none of it waits for those initializers.
struct FontsReadFirst {
  FontsReadFirst() { kit::qt::startReadingFonts(kit::qt::kSystemFontDirectory, firstFrameTextStyles()); }
};
__attribute__((init_priority(101))) const FontsReadFirst fontsReadFirst;

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  // The window's surface is faulted in on a helper thread while Qt starts and the window is prepared.
  kit::qt::SurfaceMemoryWarmup warmSurface(kWindowSize, argc, argv);
  // The desktop's own file dialogs where a desktop session runs.
  if (const std::optional<std::string> theme = kit::qt::nativeDialogPlatformTheme(
          std::getenv("QT_QPA_PLATFORMTHEME"), std::getenv("XDG_CURRENT_DESKTOP"),
          std::getenv("DBUS_SESSION_BUS_ADDRESS")))
    setenv("QT_QPA_PLATFORMTHEME", theme->c_str(), 1);
  QApplication qtApplication(argc, argv);
  QCoreApplication::setOrganizationName("Talvaris");
  QCoreApplication::setApplicationName("Talvaris");

  talvaris::TalvarisEntryOptions options;
  options.settings = talvaris::builtInSettings();
  options.readEnvironmentFile = readEnvironmentFileOfExecutable;
  options.entryPath = talvaris::desktopEntryPath();
  // Qt Network loads with the first request, not with the executable.
  options.ports.http = std::make_shared<kit::qt::QtHttpClient>(kit::qt::loadedNetworkAccess());
#ifdef TALVARIS_E2E_PROBE
  auto probedHttp = std::make_shared<talvaris::e2e::CountingHttpClient>(options.ports.http);
  options.ports.http = probedHttp;
#endif
  options.ports.preferences = std::make_shared<kit::qt::QtPreferences>();
  options.ports.secrets = talvaris::runner::makeSessionSecretStore("Talvaris", std::cerr);
  options.ports.clock = std::make_shared<kit::SystemClock>();
  options.ports.urlLauncher = std::make_shared<kit::qt::QtUrlLauncher>();
  options.temporaryStorage = std::make_shared<kit::qt::QtTemporaryStorage>();
  options.processes = std::make_shared<kit::qt::QtProcessLauncher>();
  options.ports.clipboard = std::make_shared<kit::qt::QtClipboard>();
  auto filePicker = std::make_shared<kit::qt::QtFilePicker>();
  options.ports.filePicker = filePicker;
#ifdef TALVARIS_E2E_PROBE
  options.ports.filePicker = talvaris::e2e::scriptedFilePicker(filePicker);
#endif
  options.ports.lifecycle = std::make_shared<kit::qt::QtPlatformState>();
  options.ports.pdfWriter = std::make_shared<kit::qt::QtPdfWriter>();
  // QtSvg loads with the first document preview, not with the executable.
  options.ports.svgRenderer = kit::qt::loadedSvgRenderer();

  talvaris::TalvarisLaunch launch;
  try {
    launch = talvaris::prepareTalvarisLaunch(std::move(options), std::cerr);
  } catch (...) {
    // A failure before the window exists (a broken composition stops at its error screen instead).
    talvaris::reportApplicationError(std::cerr, std::current_exception());
    return 1;
  }

  // Images from bytes (the organization's logo and the like) decode through Qt under the codec's limits;
  // it outlives the window's tree.
  kit::qt::QtImageCodec images;
  kit::qt::QtHostApplication app(argc, argv,
                                 {.title = "Talvaris",
                                  .logicalSize = kWindowSize,
                                  .logicalPosition = kit::ui::Offset{10, 10},
                                  .overrides = launch.overrides});
  talvaris::installGlobalErrorHandling(app.loop(), std::cerr);
  // Qt's dialogs speak the session's language.
  filePicker->setLanguage(
      [&app] { return std::string(app.container().read(talvaris::publicLocaleProvider).languageCode()); });
  // The faces the first screen shows, added before it is laid out: a face added while it is drawn would
  // make Qt build every font again.
  kit::qt::addFontFaces(firstFrameTextStyles());
  // The tools' screens name their own family; it is the application's sans.
  kit::qt::addFontFamilyAlias(talvaris::kToolsFontFamily, kit::qt::kInterFamily);
#ifdef TALVARIS_E2E_PROBE
  talvaris::e2e::Probe probe(app, *probedHttp);
#endif

  // Runs the first-screen callbacks after the first painted frame past the splash page: at once for a
  // start-up error screen, else once the session has settled (the splash page shows until then).
  std::vector<std::function<void()>> onFirstScreen;
  kit::ProviderSubscription<kit::StateProvider<bool>> settling;
  auto firstScreenPainted = [&onFirstScreen] {
    for (auto& callback : onFirstScreen) callback();
  };
  std::function<void()> afterFirstScreen = std::move(launch.afterFirstScreen);
  const double composeMs = launch.composeMs;
  kit::Future<kit::ui::WidgetPtr> first = talvaris::finishTalvarisLaunch(std::move(launch), std::cerr);
  first.onComplete([&](const kit::Future<kit::ui::WidgetPtr>& screen) {
    if (screen.hasError()) {
      app.loop().reportError(screen.error());
      return;
    }
    const bool errorScreen = dynamic_cast<const talvaris::StartupErrorApp*>(screen.value().get()) != nullptr;
    app.setRootWidget(kit::ui::make<kit::ui::ImageCodecScope>(&images, screen.value()));
    if (errorScreen || app.container().read(talvaris::sessionInitializedProvider)) {
      app.afterNextPaintedFrame(firstScreenPainted);
      return;
    }
    settling = app.container().listen(talvaris::sessionInitializedProvider,
                                      [&app, &settling, firstScreenPainted](const bool*, const bool& now) {
                                        if (!now) return;
                                        // The settled screen is drawn at once: not a frame interval after the
                                        // splash page's last frame, nor after a paint of the splash page
                                        // still due (it would show a page already gone).
                                        app.drawFrameBeforeDuePaint();
                                        app.afterNextPaintedFrame(firstScreenPainted);
                                        settling.close();
                                      });
  });

  if (environmentFlag("TALVARIS_FIRST_FRAME")) {
    onFirstScreen.push_back([&app, started, composeMs] {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      std::printf("first-frame %.1f compose %.2f\n", ms, composeMs);
      std::fflush(stdout);
      app.quit(0);
    });
  }
  kit::Timer screenshotTimer;
  if (const char* screenshot = std::getenv("TALVARIS_SCREENSHOT"); screenshot != nullptr && *screenshot) {
    const char* delayText = std::getenv("TALVARIS_SCREENSHOT_DELAY_MS");
    const int delayMs = delayText != nullptr ? std::atoi(delayText) : 1500;
    onFirstScreen.push_back([&app, &screenshotTimer, path = std::string(screenshot), delayMs] {
      screenshotTimer = kit::Timer::oneShot(std::chrono::milliseconds(delayMs), [&app, path] {
        const bool saved = app.grabSurface().save(QString::fromStdString(path), "PNG");
        if (!saved) std::cerr << "talvaris: cannot write " << path << "\n";
        app.quit(saved ? 0 : 1);
      });
    });
  }
  // Last: the marks above are taken before it.
  if (afterFirstScreen) onFirstScreen.push_back(std::move(afterFirstScreen));
  warmSurface.release();
  return app.run();
}
