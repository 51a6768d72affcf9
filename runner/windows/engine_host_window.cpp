// The engine's host window.
#include "runner/windows/engine_host_window.h"

namespace talvaris::runner {

// Needs a live engine: a plugin registers through the registrar the engine hands out under that
// plugin's name.
void RegisterPlugins(const EngineLibrary& library, TalvarisEngine* engine) {
  library.deepLinkPluginRegister(library.engineGetPluginRegistrar(engine, TALVARIS_DEEP_LINK_PLUGIN));
  library.urlLauncherPluginRegister(library.engineGetPluginRegistrar(engine, TALVARIS_URL_LAUNCHER_PLUGIN));
}

// The library is kept by reference and must outlive the window, whose destructor still calls into
// it.
EngineHostWindow::EngineHostWindow(const EngineLibrary& library, EngineProject project)
    : Win32Window(library.getDpiForMonitor), library_(library), project_(std::move(project)) {}

EngineHostWindow::~EngineHostWindow() {
  releaseController();
}

// The member is cleared before the destroy call, so a message arriving during the teardown finds
// no controller in HandleMessage and a nested release returns at once.
void EngineHostWindow::releaseController() {
  if (controller_ == nullptr) return;
  TalvarisViewController* controller = controller_;
  controller_ = nullptr;
  library_.viewControllerDestroy(controller);
}

bool EngineHostWindow::OnCreate() {
  // Forgets an earlier attempt's reason. When the base class fails, failure_ stays empty and
  // wWinMain falls back to StartFailure::window.
  failure_ = std::nullopt;
  if (!Win32Window::OnCreate()) return false;
  const RECT frame = GetClientArea();
  // These pointers borrow from the strings in project_, while the array itself lives until
  // OnCreate returns.
  std::vector<const char*> arguments;
  arguments.reserve(project_.arguments.size());
  for (const std::string& argument : project_.arguments) arguments.push_back(argument.c_str());
  const TalvarisEngineProject project{.assetsPath = project_.assetsPath.c_str(),
                                      .icuDataPath = project_.icuDataPath.c_str(),
                                      .appLibraryPath = project_.appLibraryPath.c_str(),
                                      .entryPoint = project_.entryPoint.c_str(),
                                      .argumentCount = static_cast<int>(arguments.size()),
                                      .arguments = arguments.data()};
  releaseController();
  controller_ = library_.viewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, &project);
  TalvarisEngine* engine = controller_ != nullptr ? library_.viewControllerGetEngine(controller_) : nullptr;
  TalvarisView* view = controller_ != nullptr ? library_.viewControllerGetView(controller_) : nullptr;
  // A null controller leaves both pointers null and is reported as an engine failure, because the
  // engine is tested first. A controller without a view stays in controller_ until
  // releaseController runs.
  if (engine == nullptr || view == nullptr) {
    failure_ = engine == nullptr ? StartFailure::engine : StartFailure::view;
    return false;
  }
  RegisterPlugins(library_, engine);
  SetChildContent(static_cast<HWND>(library_.viewGetNativeHandle(view)));
  // A lambda without captures converts to a plain function pointer, so the window travels as the
  // user data.
  library_.engineSetNextFrameCallback(
      engine, [](void* self) { static_cast<EngineHostWindow*>(self)->Show(); }, this);
  // A frame is then pending even when the first one was done before the callback was set.
  library_.viewControllerForceRedraw(controller_);
  return true;
}

void EngineHostWindow::OnDestroy() {
  releaseController();
  Win32Window::OnDestroy();
}

LRESULT EngineHostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (controller_ != nullptr) {
    intptr_t result = 0;
    // A message the engine claims ends here with the engine's result; the base class does not see
    // it.
    if (library_.engineProcessTopLevelMessage(library_.viewControllerGetEngine(controller_), window, message,
                                              wparam, lparam, &result)) {
      return result;
    }
  }
  // Reached when the engine did not claim the font change; the base class still gets the message
  // afterwards.
  if (message == WM_FONTCHANGE && controller_ != nullptr) {
    library_.engineReloadSystemFonts(library_.viewControllerGetEngine(controller_));
  }
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}

}  // namespace talvaris::runner
