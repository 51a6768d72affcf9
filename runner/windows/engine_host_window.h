// The main window hosting the engine's view: creates the engine and its view with the native window,
// registers the two plugins, shows itself on the engine's first frame and offers every top-level
// message to the engine.
//
//   EngineHostWindow window(engine, project);
//   if (!window.Create(L"Talvaris", {10, 10}, {1280, 720})) ... window.failure() says why
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/shared/start_failure.h"
#include "runner/windows/engine_library.h"
#include "runner/windows/win32_window.h"

namespace talvaris::runner {

// What the engine starts: UTF-8 paths and the entry's arguments.
struct EngineProject {
  std::string assetsPath;
  std::string icuDataPath;
  std::string appLibraryPath;
  std::string entryPoint;  // empty: the default entry
  std::vector<std::string> arguments;
};

// The two plugins, in their order.
void RegisterPlugins(const EngineLibrary& library, TalvarisEngine* engine);

class EngineHostWindow : public Win32Window {
 public:
  EngineHostWindow(const EngineLibrary& library, EngineProject project);
  ~EngineHostWindow() override;

  // Why the last Create failed: the window, the engine or the view.
  std::optional<StartFailure> failure() const { return failure_; }

 protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnCreate() override;
  void OnDestroy() override;

 private:
  void releaseController();

  const EngineLibrary& library_;
  EngineProject project_;
  TalvarisViewController* controller_ = nullptr;  // owned
  std::optional<StartFailure> failure_;
};

}  // namespace talvaris::runner
