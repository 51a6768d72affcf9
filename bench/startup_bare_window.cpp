// The baseline of the start-up benchmark: a bare Qt window that shows one label. It prints
// "first-frame <ms since main>" once its first frame is painted and quits; it links nothing of kit, so it
// costs what Qt alone costs.
//
//   startup-bare-window [--size WxH]
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Reports the first painted frame once the paint pass that drew it is over.
class FirstPaintReporter final : public QObject {
 public:
  explicit FirstPaintReporter(std::chrono::steady_clock::time_point started) : started_(started) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [this] {
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_);
        std::printf("first-frame %.1f\n", ms.count());
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::chrono::steady_clock::time_point started_;
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  QApplication app(argc, argv);
  int width = 1280;
  int height = 800;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "--size takes WxH\n");
      return 2;
    }
  }
  QLabel label(QStringLiteral("Zażółć gęślą jaźń"));
  label.setAlignment(Qt::AlignCenter);
  label.resize(width, height);
  FirstPaintReporter reporter(started);
  label.installEventFilter(&reporter);
  label.show();
  return app.exec();
}
