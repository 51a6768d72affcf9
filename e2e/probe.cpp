// The end-to-end probe: the window's tree as JSON and the "settled" signal, over a local socket.
#include "e2e/probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/qt_host_application.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/error_widget.h"
#include "kit/ui/icon.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/render_box.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"
#include "src/main/global_error_notice.h"

namespace talvaris::e2e {

using nlohmann::json;
namespace ui = kit::ui;

// Answers JSON lines on a local socket with the state of the running window. Most commands are
// answered as they are read; a wait for idleness is queued and polled by a timer until the window
// is calm or its time runs out. Calm combines the UI root's pending work, the requests counted by
// the HTTP client and whether a frame was painted, while an event filter counts the input a wait
// may ask for. Snapshots walk the element tree and test the listed boxes for reach and enabled
// state. File dialogs are handled separately, by a picker chosen from the environment.
CountingHttpClient::CountingHttpClient(std::shared_ptr<kit::http::Client> inner) : inner_(std::move(inner)) {}

namespace {

// Scripts opening one file and saving independently: whichever has no setting goes to the native
// picker, and so does picking several files at once.
class ScriptedFilePicker final : public kit::FilePicker {
 public:
  ScriptedFilePicker(std::shared_ptr<kit::FilePicker> native, const char* openFile, const char* saveDir)
      : native_(std::move(native)), saveDir_(saveDir != nullptr ? saveDir : "") {
    std::string list = openFile != nullptr ? openFile : "";
    // Splits at ":" and drops empty pieces, so "a::b" gives a and b. With no further ":" the end
    // is the list's size, and the next start, one past it, ends the loop.
    for (std::size_t start = 0; !list.empty() && start <= list.size();) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      if (end > start) openFiles_.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }

  kit::Future<std::optional<kit::PickedFile>> pickFileToOpen(kit::OpenFileOptions options) override {
    if (openFiles_.empty()) return native_->pickFileToOpen(std::move(options));
    // The files in turn, the last one again once they are all given.
    const std::string& path = openFiles_[std::min(nextOpen_++, openFiles_.size() - 1)];
    std::ifstream in(path, std::ios::binary);
    // The answer is set just before the fake picker is asked, so each call gets the file read for
    // it. Only the file name is passed on, without its folder.
    answered_.answerOpen(kit::testing::FakeFile{std::filesystem::path(path).filename().string(),
                                                std::string(std::istreambuf_iterator<char>(in), {})});
    return answered_.pickFileToOpen(std::move(options));
  }
  kit::Future<std::vector<kit::PickedFile>> pickFilesToOpen(kit::OpenFileOptions options) override {
    return native_->pickFilesToOpen(std::move(options));
  }
  kit::Future<std::optional<std::string>> saveFile(kit::SaveFileOptions options,
                                                   std::string contents) override {
    if (saveDir_.empty()) return native_->saveFile(std::move(options), std::move(contents));
    const std::string path = (std::filesystem::path(saveDir_) / options.suggestedName).string();
    // The temporary stream closes at the end of this statement, so the contents are flushed before
    // the future hands out the path.
    std::ofstream(path, std::ios::binary) << contents;
    return kit::Future<std::optional<std::string>>::ready(path);
  }

 private:
  std::shared_ptr<kit::FilePicker> native_;
  std::vector<std::string> openFiles_;
  std::size_t nextOpen_ = 0;
  std::string saveDir_;
  kit::testing::FakeFilePicker answered_;
};

}  // namespace

std::shared_ptr<kit::FilePicker> scriptedFilePicker(std::shared_ptr<kit::FilePicker> native) {
  const char* openFile = std::getenv("TALVARIS_E2E_OPEN_FILE");
  const char* saveDir = std::getenv("TALVARIS_E2E_SAVE_DIR");
  // A variable that is set but empty still makes the scripted picker, which then passes the
  // matching calls on to the native one.
  if (openFile == nullptr && saveDir == nullptr) return native;
  return std::make_shared<ScriptedFilePicker>(std::move(native), openFile, saveDir);
}

namespace {
// Holds one count while a request waits for its head; a frame outliving the client keeps the counter.
struct InFlight {
  explicit InFlight(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
  ~InFlight() { --*count; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  std::shared_ptr<int> count;
};
}  // namespace

kit::Future<kit::http::Response> CountingHttpClient::send(kit::http::Request request) {
  // Lives in the coroutine's frame, so the count drops when the send ends, whether by a response
  // or by an exception.
  InFlight held(inFlight_);
  // A copy in the frame keeps the inner client alive across the wait, and nothing after the
  // suspension reads this object's members.
  std::shared_ptr<kit::http::Client> inner = inner_;
  co_return co_await inner->send(std::move(request));
}

kit::Future<kit::http::StreamedResponse> CountingHttpClient::sendStreamed(kit::http::Request request) {
  InFlight held(inFlight_);
  std::shared_ptr<kit::http::Client> inner = inner_;
  // The count drops once the streamed response is handed over, so a body still being read no
  // longer counts as in flight.
  co_return co_await inner->sendStreamed(std::move(request));
}

namespace {

// Full transparency counts as hidden, and any opacity above 0 as visible. Only this box is tested;
// callers deal with its ancestors.
bool hiddenBox(const ui::RenderBox& box) {
  if (box.isHidden()) return true;
  auto* opacity = dynamic_cast<const ui::RenderOpacity*>(&box);
  return opacity != nullptr && opacity->opacity() <= 0;
}

// A person could press the box's centre: inside the surface, not clipped away, nothing ignoring or
// absorbing pointers above it, and the hit test at that point reaches it.
bool reachable(const ui::UiRoot& root, ui::RenderBox& box) {
  if (!box.hasSize()) return false;
  for (const ui::RenderBox* b = &box; b; b = b->parent()) {
    if (hiddenBox(*b)) return false;
    // The box itself is exempt, so a listed box that is itself the pointer blocker is judged by
    // the hit test below.
    if (auto* ip = dynamic_cast<const ui::RenderIgnorePointer*>(b);
        ip && b != &box && (ip->ignoring || ip->absorbing))
      return false;
  }
  ui::Offset centre = box.globalRect().center();
  // Only the centre counts: on a surface 800 high, a box from y = 780 to 860 has its centre at 820
  // and is not reachable, though its top shows.
  if (!ui::Rect::fromOffsetSize({}, root.surfaceSize()).contains(centre)) return false;
  for (const ui::RenderBox* b = box.parent(); b; b = b->parent()) {
    if (b->clipRect() && !b->globalRect().contains(centre)) return false;
  }
  return root.hitTest(centre).contains(&box);
}

// False when the box, its single-child descendants or an ancestor says disabled.
bool enabledBox(const ui::RenderBox& box) {
  auto disabled = [](const ui::RenderBox* b) {
    const ui::SemanticsProperties* s = b->semantics();
    return s && s->enabled.has_value() && !*s->enabled;
  };
  // Goes down only while there is exactly one child, so a wrapper takes the disabled state of the
  // control inside it, but a row of several controls is not disabled by one of them.
  for (const ui::RenderBox* b = &box; b; b = b->children().size() == 1 ? b->children().front() : nullptr) {
    if (disabled(b)) return false;
  }
  for (const ui::RenderBox* b = box.parent(); b; b = b->parent()) {
    if (disabled(b)) return false;
  }
  return true;
}

bool endsWith(const std::string& text, std::string_view end) {
  // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
  // than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The kind of a navigator's route layer, read from its shape (kit/ui/material/navigator.cpp): a page's
// content, or a stack of the barrier and the content, centred for a dialog, positioned for a popup.
std::string routeKind(ui::Element& layer) {
  ui::Element* e = &layer;
  // Follows single children through at most 12 elements, and the first Stack met decides. A fork,
  // a leaf or a longer chain falls through to "page".
  for (int depth = 0; e != nullptr && depth < 12; ++depth) {
    if (dynamic_cast<const ui::Stack*>(&e->widget())) {
      std::vector<ui::Element*> children;
      e->visitChildren([&](ui::Element& c) { children.push_back(&c); });
      if (children.size() == 2 && dynamic_cast<const ui::Center*>(&children[1]->widget())) return "dialog";
      if (children.size() == 2 && dynamic_cast<const ui::Positioned*>(&children[1]->widget())) return "popup";
      return "page";
    }
    ui::Element* only = nullptr;
    int count = 0;
    e->visitChildren([&](ui::Element& c) {
      only = &c;
      ++count;
    });
    e = count == 1 ? only : nullptr;
  }
  return "page";
}

// Walks depth first and appends a node before its descendants, so a parent's index is always lower
// than its children's. A parent of -1 means that no listed ancestor exists.
void collect(const ui::UiRoot& root, ui::Element& element, json& nodes, int parent) {
  ui::RenderBox* own = nullptr;
  if (auto* r = element.asRenderElement()) {
    own = &r->renderBox();
    // Returning here drops the whole subtree, so descendants of a hidden box need no test of their
    // own.
    if (hiddenBox(*own)) return;  // offstage pages and invisible parts are not on the screen
  }
  const ui::Widget& widget = element.widget();
  json node = json::object();
  if (std::string key = widget.key().text(); !key.empty()) node["key"] = key;
  if (auto* t = dynamic_cast<const ui::Text*>(&widget)) node["text"] = t->text;
  if (auto* t = dynamic_cast<const ui::EditableText*>(&widget)) {
    node["text"] = t->controller->text();
    node["field"] = true;
  }
  if (auto* i = dynamic_cast<const ui::Icon*>(&widget)) node["icon"] = i->name;
  if (own) {
    // Semantics are read only from an element's own render box; a composing widget above it
    // therefore does not repeat the same id and label.
    if (const ui::SemanticsProperties* s = own->semantics()) {
      if (!s->identifier.empty()) node["id"] = s->identifier;
      if (!s->label.empty()) node["label"] = s->label;
      if (s->button) node["button"] = true;
      if (s->textField) node["textField"] = true;
    }
  }
  if (endsWith(widget.typeName(), "::RouteLayer")) {
    if (std::string kind = routeKind(element); kind != "page") node[kind] = true;
  }
  if (dynamic_cast<const ui::ErrorWidget*>(&widget) || dynamic_cast<const GlobalErrorNotice*>(&widget))
    node["error"] = true;
  // Elements with nothing to tell are left out, which is why the type is added only after this
  // test: set earlier, it would make every element count.
  if (!node.empty()) {
    node["type"] = widget.typeName();
    // A widget without a render object of its own, such as a keyed composing one, borrows the box
    // found through its element. Without a laid-out box the node has no rect, hittable or enabled
    // field.
    ui::RenderBox* box = own ? own : element.findRenderBox();
    if (box && box->hasSize()) {
      ui::Rect rect = box->globalRect();
      node["rect"] = {rect.left, rect.top, rect.width(), rect.height()};
      node["hittable"] = reachable(root, *box);
      node["enabled"] = enabledBox(*box);
    }
    if (parent >= 0) node["parent"] = parent;
    // The parameter is a local copy, so the new index reaches only this element's descendants. An
    // unlisted element passes its parent's index on unchanged.
    parent = static_cast<int>(nodes.size());
    nodes.push_back(std::move(node));
  }
  element.visitChildren([&](ui::Element& child) { collect(root, child, nodes, parent); });
}

}  // namespace

class Probe::Impl final : public QObject {
 public:
  Impl(kit::qt::QtHostApplication& app, const CountingHttpClient& http) : app_(app), http_(http) {
    // Installed before the socket path is looked at, so input is counted even when nothing
    // listens.
    qApp->installEventFilter(this);
    const char* path = std::getenv("TALVARIS_PROBE_SOCKET");
    if (path == nullptr || *path == '\0') return;
    // A socket file left by a process that crashed would make listen fail, so it is removed first.
    QLocalServer::removeServer(path);
    if (!server_.listen(path)) {
      std::cerr << "probe: cannot listen on " << path << "\n";
      return;
    }
    QObject::connect(&server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(*socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    // Sets the interval only; the timer starts with the first queued wait and stops when none is
    // left.
    waiter_.setInterval(10);
    QObject::connect(&waiter_, &QTimer::timeout, this, [this] { checkIdle(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Counted where the platform delivers them, at the window, before Qt hands them to a widget.
    if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::Wheel) &&
        watched == app_.window().windowHandle()) {
      // Presses are not counted, so a click or a keystroke adds one, at its release. The total is
      // never reset: after a snapshot reporting 4, a walk that clicks once waits for 5.
      ++inputs_;
    }
    // False lets the event go on to the application; the filter only watches.
    return false;
  }

 private:
  // One queued idle request with its own clocks. quietSince has a meaning only while quiet is
  // true.
  struct Wait {
    QLocalSocket* socket = nullptr;
    long inputs = 0;
    int quietMs = 150, timeoutMs = 30000;
    QElapsedTimer started, quietSince;
    bool quiet = false;
  };
  void read(QLocalSocket& socket) {
    // One signal may bring several lines or part of one; an unfinished line stays in the socket's
    // buffer until its newline arrives.
    while (socket.canReadLine()) {
      QByteArray line = socket.readLine().trimmed();
      if (line.isEmpty()) continue;
      // With exceptions turned off, malformed text gives a discarded value, which is not an
      // object, so it ends as "unknown command".
      json request = json::parse(line.toStdString(), nullptr, false);
      std::string cmd = request.is_object() ? request.value("cmd", "") : "";
      if (cmd == "snapshot") {
        reply(socket, snapshot());
      } else if (cmd == "idle") {
        // No reply is sent here but later from checkIdle, so a snapshot requested after it on the
        // same socket can be answered first.
        Wait w;
        w.socket = &socket;
        w.inputs = request.value("inputs", 0L);
        w.quietMs = request.value("quiet_ms", 150);
        w.timeoutMs = request.value("timeout_ms", 30000);
        w.started.start();
        waits_.push_back(w);
        waiter_.start();
      } else if (cmd == "grab") {
        const std::string path = request.value("path", "");
        const bool saved = !path.empty() && app_.grabSurface().save(QString::fromStdString(path), "PNG");
        reply(socket, saved ? json{{"ok", true}} : json{{"ok", false}, {"why", "cannot write " + path}});
      } else if (cmd == "quit") {
        // The reply is written and flushed before quitting, so that the walk hears of it before
        // the application goes.
        reply(socket, {{"ok", true}});
        app_.quit(0);
      } else {
        reply(socket, {{"ok", false}, {"why", "unknown command"}});
      }
    }
  }

  void reply(QLocalSocket& socket, const json& message) {
    // dump() without indentation stays on one line and escapes newlines inside strings, so the
    // added newline marks the end of the message.
    std::string text = message.dump() + "\n";
    socket.write(text.data(), static_cast<qint64>(text.size()));
    socket.flush();
  }

  bool settled() {
    ui::UiRoot& root = app_.root();
    ui::FrameScheduler& s = root.scheduler();
    // A scheduled frame alone does not make the window busy: below, it must come with settling
    // work, dirty elements or pending layout.
    if (!s.hasScheduledFrame()) return true;
    return !s.hasSettlingWork() && root.buildOwner().dirtyElementNames().empty() && !root.needsLayout() &&
           !root.pipeline().hasLayoutRoots();
  }

  void checkIdle() {
    // Evaluated once per tick and shared by all waits, whereas the input total and quiet period
    // are judged for each wait.
    const bool calm = settled() && http_.inFlight() == 0 && app_.hasPaintedFrame();
    std::vector<Wait> still;
    for (Wait& w : waits_) {
      if (inputs_ >= w.inputs && calm) {
        if (!w.quiet) {
          w.quiet = true;
          w.quietSince.start();
        }
        // Quiet must be unbroken: with 150 ms asked for, a request seen after 140 ms clears the
        // flag and the full 150 start again. This test precedes the timeout, so success wins when
        // both fall on one tick.
        if (w.quietSince.elapsed() >= w.quietMs) {
          reply(*w.socket, {{"ok", true}});
          continue;
        }
      } else {
        w.quiet = false;
      }
      if (w.started.elapsed() >= w.timeoutMs) {
        // Reasons go from the most specific to the most general; the last stands for whatever else
        // kept the wait open.
        std::string why = inputs_ < w.inputs ? "the input did not arrive"
                          : http_.inFlight() > 0
                              ? std::to_string(http_.inFlight()) + " requests still in flight"
                              : "frames keep coming";
        reply(*w.socket, {{"ok", false}, {"why", why}});
        continue;
      }
      still.push_back(w);
    }
    waits_ = std::move(still);
    if (waits_.empty()) waiter_.stop();
  }

  json snapshot() {
    json nodes = json::array();
    // Before a root element exists the node list is simply empty.
    if (ui::Element* root = app_.root().rootElement()) collect(app_.root(), *root, nodes, -1);
    // Node rects are relative to the surface, so its place on the screen is sent along for aiming
    // the pointer.
    QPoint origin = app_.surface().mapToGlobal(QPoint(0, 0));
    return {{"origin", {origin.x(), origin.y()}},
            {"dpr", app_.surface().devicePixelRatioF()},
            {"inputs", inputs_},
            {"inflight", http_.inFlight()},
            {"nodes", std::move(nodes)}};
  }

  // Both are plain references, so the application and the HTTP client must outlive the probe.
  kit::qt::QtHostApplication& app_;
  const CountingHttpClient& http_;
  QLocalServer server_;
  QTimer waiter_;
  std::vector<Wait> waits_;
  long inputs_ = 0;
};

Probe::Probe(kit::qt::QtHostApplication& app, const CountingHttpClient& http)
    : impl_(std::make_unique<Impl>(app, http)) {}

// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
Probe::~Probe() = default;

}  // namespace talvaris::e2e
