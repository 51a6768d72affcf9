// Programs run with QProcess, answered through its signals on Qt's loop.
#include "kit/qt/qt_process_launcher.h"

#include <QProcess>
#include <QTimer>

#include "kit/async/completer.h"
#include "kit/core/errors.h"

namespace kit::qt {

namespace {

// Runs programs through QProcess and turns its signals into the completion of a future. Each run
// gets a QProcess owned by context_, which is also the receiver of its signals. The end of the
// program, a failure to start and the time-out compete to complete the run: the first one wins and
// cuts the process off from the others. Destroying the launcher kills what still runs, while
// detached programs are beyond its reach.
QStringList toArguments(const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  return list;
}

std::string toString(const QByteArray& bytes) {
  // Built with an explicit size, so output containing zero bytes is kept whole.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QtProcessLauncher::QtProcessLauncher() : context_(std::make_unique<QObject>()) {}

QtProcessLauncher::~QtProcessLauncher() {
  // Without their signals first: a process killed here must not answer into a half-destroyed launcher.
  for (QProcess* process : context_->findChildren<QProcess*>()) {
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->kill();
    // Waits for the killed program to go, but at most a second for each one.
    process->waitForFinished(1000);
  }
}

Future<ProcessResult> QtProcessLauncher::run(ProcessRequest request) {
  Completer<ProcessResult> completer;
  auto* process = new QProcess(context_.get());
  if (!request.workingDirectory.empty())
    process->setWorkingDirectory(QString::fromStdString(request.workingDirectory));
  // Copied for the error messages, because the handlers run after `request` is gone.
  std::string program = request.program;
  auto finish = [process, completer](auto&& complete) {
    if (completer.isCompleted()) return;
    complete();
    // Later signals, such as those that follow a kill, are dropped here. The process is deleted
    // through the loop because this code may be running inside one of its own signals.
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->deleteLater();
  };
  QObject::connect(process, &QProcess::finished, context_.get(),
                   [process, completer, finish](int exitCode, QProcess::ExitStatus status) {
                     finish([&] {
                       ProcessResult result;
                       result.exitCode = exitCode;
                       result.crashed = status == QProcess::CrashExit;
                       result.standardOutput = toString(process->readAllStandardOutput());
                       result.standardError = toString(process->readAllStandardError());
                       completer.complete(std::move(result));
                     });
                   });
  QObject::connect(process, &QProcess::errorOccurred, context_.get(),
                   [process, completer, finish, program](QProcess::ProcessError error) {
                     // Crashes and time-outs end in `finished` or in the timer below.
                     if (error != QProcess::FailedToStart) return;
                     finish([&] {
                       completer.completeError(StateError("cannot start " + program + ": " +
                                                          process->errorString().toStdString()));
                     });
                   });
  if (request.timeout) {
    // The timer is a child of the process, so it goes away with it and cannot fire for a run that
    // has been cleaned up.
    auto* timer = new QTimer(process);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context_.get(), [process, completer, finish, program] {
      finish([&] {
        process->kill();
        completer.completeError(TimeoutError(program + " did not finish in time"));
      });
    });
    timer->start(*request.timeout);
  }
  // Started only after the handlers are connected, since a failure to start may be signalled
  // during this call.
  process->start(QString::fromStdString(request.program), toArguments(request.arguments));
  if (!request.standardInput.empty()) {
    process->write(request.standardInput.data(), static_cast<qint64>(request.standardInput.size()));
  }
  // Closes the input once the data above has been written. Without it a program that reads to the
  // end of its input, such as cat, would never finish. An empty input is closed straight away.
  process->closeWriteChannel();
  return completer.future();
}

Future<bool> QtProcessLauncher::startDetached(ProcessRequest request) {
  // The result tells only whether the program was started. Its output and exit code are not
  // collected, and the request's time-out and standard input are not used.
  bool started =
      QProcess::startDetached(QString::fromStdString(request.program), toArguments(request.arguments),
                              QString::fromStdString(request.workingDirectory));
  return Future<bool>::ready(started);
}

}  // namespace kit::qt
