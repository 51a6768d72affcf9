// The console application: a self-pipe turns a stop signal into an event of Qt's loop.
#include "kit/qt/qt_console_application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "kit/core/errors.h"
#include "kit/qt/qt_event_loop.h"

namespace kit::qt {
namespace {

// Stops Qt's loop on SIGINT or SIGTERM by way of a pipe, since a signal handler may only make
// async-signal-safe calls such as write. The handler writes the signal's number, the notifier
// wakes in Qt's loop, and onSignal() reads the number and calls quit(). The atomic holds the
// pipe's write end while run() is active and -1 otherwise.
std::atomic<int> gSignalPipe{-1};

extern "C" void consoleStopSignal(int number) {
  const int saved = errno;
  const int fd = gSignalPipe.load();
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

QtConsoleApplication::QtConsoleApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    ownedApplication_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  loop_ = std::make_unique<QtEventLoop>();
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw StateError("the console application has no pipe");
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { onSignal(); });
}

QtConsoleApplication::~QtConsoleApplication() {
  // The notifier goes before the descriptor it watches is closed, and the loop before the
  // application it needs.
  notifier_.reset();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
  loop_.reset();
  ownedApplication_.reset();
}

int QtConsoleApplication::run() {
  struct sigaction action {};
  action.sa_handler = consoleStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
  // The pipe is published before the handlers are installed, so the first signal already finds it.
  gSignalPipe.store(pipe_[1]);
  ::sigaction(SIGINT, &action, &previousInt);
  ::sigaction(SIGTERM, &action, &previousTerm);
  running_ = true;
  const int code = QCoreApplication::exec();
  running_ = false;
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  gSignalPipe.store(-1);
  return code;
}

void QtConsoleApplication::quit(int code) {
  QCoreApplication::exit(code);
}

void QtConsoleApplication::onSignal() {
  unsigned char byte = 0;
  int last = 0;
  while (::read(pipe_[0], &byte, 1) == 1) last = byte;
  // The last byte read wins: SIGINT (2) followed by SIGTERM (15) gives 128 + 15 = 143.
  if (last != 0 && running_) quit(128 + last);
}

}  // namespace kit::qt
