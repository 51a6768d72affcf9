// Addresses opened with QDesktopServices after kit's check.
#include "kit/qt/qt_url_launcher.h"

#include <QDesktopServices>
#include <QUrl>

#include "kit/core/errors.h"

namespace kit::qt {

// Hands an address to the desktop once both kit's check and Qt's strict parsing accept it; a
// refused address comes back as a failed future, not a throw.
Future<bool> QtUrlLauncher::launch(const std::string& url, LaunchTarget) {
  QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!isLaunchableUrl(url) || !parsed.isValid()) {
    return Future<bool>::failed(std::make_exception_ptr(ArgumentError("not an address to launch: " + url)));
  }
  return Future<bool>::ready(QDesktopServices::openUrl(parsed));
}

}  // namespace kit::qt
