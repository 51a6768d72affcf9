// A program without a window on Qt's loop (a local server, a tool): the core application, kit's event loop
// on it, and a clean stop on SIGINT or SIGTERM.
//
//   kit::qt::QtConsoleApplication app(argc, argv);
//   Server server;                      // runs on app.loop()
//   return app.run();                   // until quit() or a stop signal; the signal's number is returned
#pragma once

#include <memory>

class QCoreApplication;
class QSocketNotifier;

namespace kit::qt {

class QtEventLoop;

class QtConsoleApplication {
 public:
  // Makes the QCoreApplication from `argc`/`argv` unless one exists (which then must outlive this object).
  // One at a time per process: the stop signals are routed to it.
  QtConsoleApplication(int& argc, char** argv);
  ~QtConsoleApplication();
  QtConsoleApplication(const QtConsoleApplication&) = delete;
  QtConsoleApplication& operator=(const QtConsoleApplication&) = delete;

  QtEventLoop& loop() { return *loop_; }

  // Runs the loop until quit() or SIGINT/SIGTERM; returns the code given to quit(), or 128 + the signal.
  // The signals are caught only while it runs.
  int run();
  void quit(int code = 0);

 private:
  void onSignal();

  std::unique_ptr<QCoreApplication> ownedApplication_;
  std::unique_ptr<QtEventLoop> loop_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int pipe_[2] = {-1, -1};
  bool running_ = false;
};

}  // namespace kit::qt
