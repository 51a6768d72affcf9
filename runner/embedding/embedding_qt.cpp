// The embedding interface over kit's Qt host: a view controller is a host application (its window is the
// view) mounting the entry point the project names, with the arguments it was given.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/qt/qt_host_application.h"
#include "kit/qt/qt_url_launcher.h"
#include "kit/ui/render_box.h"
#include "kit/ui/ui_root.h"
#include "runner/embedding/embedding_entry.h"
#define TALVARIS_EMBEDDING_LIBRARY
#include "runner/embedding/talvaris_embedding.h"

// Owned by the engine's list and handed out as a plain pointer. The plugin functions reach the
// engine's ports and arguments through it.
struct TalvarisPluginRegistrar {
  TalvarisEngine* engine = nullptr;
  std::string name;
};

struct TalvarisEngine {
  // Borrowed from the controller and set once the host exists; the engine functions that need a
  // host test it for null first.
  kit::qt::QtHostApplication* host = nullptr;
  talvaris::embedding::PluginPorts plugins;
  std::vector<std::string> arguments;
  // Held by pointer so that a registrar already handed out keeps its address when the list grows.
  std::vector<std::unique_ptr<TalvarisPluginRegistrar>> registrars;
  // The pending next-frame callback's generation: a later one replaces it.
  int frameCallback = 0;
};

struct TalvarisView {
  // Borrowed from the host and null until a root widget is mounted, which is how the other
  // functions tell whether there is a view.
  QWidget* window = nullptr;
};

// The order of the members matters, as they are destroyed from last to first: the host goes before
// the application, and both before the argument storage. Qt needs argc and argv to stay valid for
// as long as the application object lives.
struct TalvarisViewController {
  std::vector<std::string> argumentText;
  std::vector<char*> argv;
  int argc = 0;
  std::unique_ptr<QApplication> application;  // only when none existed
  std::unique_ptr<kit::qt::QtHostApplication> host;
  TalvarisEngine engine;
  TalvarisView view;
};

namespace talvaris::embedding {
namespace {

// The map is created on first use, so an entry point can be registered from another file's static
// initialiser whatever the order of initialisation.
std::map<std::string, EntryPoint>& entryPoints() {
  static std::map<std::string, EntryPoint> entries;
  return entries;
}

// Null and empty names both mean "main", matching the key that setEntryPoint stores for an empty
// name.
std::string entryName(const char* name) {
  if (name == nullptr || *name == 0) return "main";
  return name;
}

// Building a std::string from a null pointer is undefined, so optional C strings pass through here
// and become empty.
std::string text(const char* value) {
  return value != nullptr ? value : "";
}

}  // namespace

void setEntryPoint(const std::string& name, EntryPoint entry) {
  entryPoints()[name.empty() ? "main" : name] = std::move(entry);
}

void clearEntryPoints() {
  entryPoints().clear();
}

bool isDeepLink(const std::string& argument) {
  // Searching backwards from position 0 can match only at the start. "talvaris:open" is a link;
  // "Talvaris:open" and "see talvaris:open" are not.
  return argument.rfind("talvaris:", 0) == 0;
}

}  // namespace talvaris::embedding

using talvaris::embedding::EntryContext;

extern "C" {

// Checks the entry point and size before building anything, then sets up the arguments, the Qt
// application, the host and last the widget tree. The project must not be null. The caller owns
// the result and ends it with talvarisViewControllerDestroy.
TalvarisViewController* talvarisViewControllerCreate(int width, int height,
                                                     const TalvarisEngineProject* project) {
  const auto entry =
      talvaris::embedding::entryPoints().find(talvaris::embedding::entryName(project->entryPoint));
  if (entry == talvaris::embedding::entryPoints().end() || width <= 0 || height <= 0) {
    std::cerr << "Failed to create engine: no entry point \""
              << talvaris::embedding::entryName(project->entryPoint) << "\" or an empty size.\n";
    return nullptr;
  }
  auto controller = std::make_unique<TalvarisViewController>();
  // The context lives only during this call, but its plugin pointer leads into the controller. The
  // ports are still at their defaults when the entry runs, since the caller can register plugins
  // only after getting the controller back.
  EntryContext context{.assetsPath = talvaris::embedding::text(project->assetsPath),
                       .icuDataPath = talvaris::embedding::text(project->icuDataPath),
                       .appLibraryPath = talvaris::embedding::text(project->appLibraryPath),
                       .arguments = {},
                       .plugins = &controller->engine.plugins};
  for (int i = 0; i < project->argumentCount; ++i) context.arguments.push_back(project->arguments[i]);
  // Kept for the deep-link plugin, which picks its links out of them when it is registered later.
  controller->engine.arguments = context.arguments;
  // Qt expects the program's name first. One argument "talvaris:open" gives argc 2 and an argv of
  // "talvaris", "talvaris:open" and the closing null.
  controller->argumentText.push_back("talvaris");
  controller->argumentText.insert(controller->argumentText.end(), context.arguments.begin(),
                                  context.arguments.end());
  // The pointers are taken only after the last string is added, because growing the vector would
  // move the strings and leave these pointers dangling.
  for (std::string& argument : controller->argumentText) controller->argv.push_back(argument.data());
  controller->argv.push_back(nullptr);
  controller->argc = static_cast<int>(controller->argumentText.size());
  // Qt allows a single application object per process, so one that the embedding program already
  // made is used and not owned here.
  if (QCoreApplication::instance() == nullptr) {
    controller->application = std::make_unique<QApplication>(controller->argc, controller->argv.data());
  }
  // The size is in physical pixels; the host takes logical ones.
  QScreen* screen = QGuiApplication::primaryScreen();
  // With a ratio of 2, a request for 1280 by 720 becomes a logical size of 640 by 360. Without a
  // screen the numbers are used unchanged.
  const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  controller->host = std::make_unique<kit::qt::QtHostApplication>(
      controller->argc, controller->argv.data(),
      kit::qt::HostWindowOptions{.title = "Talvaris", .logicalSize = {width / ratio, height / ratio}});
  controller->engine.host = controller->host.get();
  kit::ui::WidgetPtr root = entry->second(context);
  // The controller is returned even without a root. Its window stays null, so
  // talvarisViewControllerGetView gives null; the caller must test that and still destroy the
  // controller.
  if (root == nullptr) {
    std::cerr << "Failed to create view controller.\n";
    return controller.release();
  }
  controller->host->setRootWidget(std::move(root));
  controller->view.window = &controller->host->window();
  return controller.release();
}

// Ends the host and engine with it, so engine, view and registrar pointers obtained earlier become
// invalid. Null is allowed.
void talvarisViewControllerDestroy(TalvarisViewController* controller) {
  delete controller;
}

TalvarisEngine* talvarisViewControllerGetEngine(TalvarisViewController* controller) {
  return controller != nullptr ? &controller->engine : nullptr;
}

TalvarisView* talvarisViewControllerGetView(TalvarisViewController* controller) {
  return controller != nullptr && controller->view.window != nullptr ? &controller->view : nullptr;
}

void talvarisViewControllerForceRedraw(TalvarisViewController* controller) {
  if (controller == nullptr || controller->view.window == nullptr) return;
  // A frame is drawn although nothing changed.
  controller->host->root().scheduler().scheduleFrame("forced redraw");
}

// The handle is the QWidget pointer itself, not a window id of the platform.
void* talvarisViewGetNativeHandle(TalvarisView* view) {
  return view != nullptr ? view->window : nullptr;
}

void talvarisEngineSetNextFrameCallback(TalvarisEngine* engine, TalvarisFrameCallback callback,
                                        void* userData) {
  if (engine == nullptr || engine->host == nullptr) return;
  // The count rises before the null check, so passing a null callback cancels a pending one. Two
  // calls in a row get 1 and 2: the first closure finds 2 and does nothing, the second runs.
  const int generation = ++engine->frameCallback;
  if (callback == nullptr) return;
  // After the next frame is drawn and committed to the window, shown or not.
  engine->host->root().scheduler().addPostFrameCallback(
      [engine, generation, callback, userData](kit::Duration) {
        if (engine->frameCallback != generation) return;  // replaced by a later one
        // Raised before the call because the callback may set its own successor; raising the count
        // afterwards would make that new one look replaced.
        ++engine->frameCallback;
        callback(userData);
      });
}

void talvarisEngineReloadSystemFonts(TalvarisEngine* engine) {
  if (engine == nullptr || engine->host == nullptr) return;
  // Every text is measured again with the fonts installed now.
  engine->host->root().renderView().markNeedsLayout();
  engine->host->drawFrameBeforeDuePaint();
}

// False tells the caller that the message wasn't handled; the result pointer is left untouched.
bool talvarisEngineProcessTopLevelMessage(TalvarisEngine*, void*, uint32_t, uintptr_t, intptr_t, intptr_t*) {
  // Qt's windows get their native events through Qt itself: nothing is offered here.
  return false;
}

TalvarisPluginRegistrar* talvarisEngineGetPluginRegistrar(TalvarisEngine* engine, const char* pluginName) {
  if (engine == nullptr || engine->host == nullptr) {
    std::cerr << "Cannot get plugin registrar on an engine that isn't running; call Run first.\n";
    return nullptr;
  }
  // Each call adds a new registrar, even for a name used before.
  engine->registrars.push_back(std::make_unique<TalvarisPluginRegistrar>(
      TalvarisPluginRegistrar{engine, talvaris::embedding::text(pluginName)}));
  return engine->registrars.back().get();
}

uint32_t talvarisGetDpiForMonitor(void* monitor) {
  // A monitor that is given must point to a QScreen, as the cast can't check it; null means the
  // primary screen.
  QScreen* screen = monitor != nullptr ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96;
  // 96 stands for a ratio of 1, so 1.5 gives 144. A fraction is cut off, not rounded.
  return static_cast<uint32_t>(96 * screen->devicePixelRatio());
}

void talvarisResyncOutputStreams(void) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::ios::sync_with_stdio(true);
}

void talvarisDeepLinkPluginRegister(TalvarisPluginRegistrar* registrar) {
  if (registrar == nullptr) return;
  talvaris::embedding::PluginPorts& plugins = registrar->engine->plugins;
  // A second registration stops here, so the same links aren't queued twice.
  if (plugins.deepLinks) return;
  plugins.deepLinks = true;
  for (const std::string& argument : registrar->engine->arguments) {
    if (talvaris::embedding::isDeepLink(argument)) plugins.pendingLinks.push_back(argument);
  }
}

void talvarisUrlLauncherPluginRegister(TalvarisPluginRegistrar* registrar) {
  if (registrar == nullptr) return;
  // Registering again replaces the port, while anyone who still shares the earlier launcher keeps
  // it alive.
  registrar->engine->plugins.urlLauncher = std::make_shared<kit::qt::QtUrlLauncher>();
}

}  // extern "C"
