// The engine library, loaded by its full path beside the executable, and its calls looked up by name.
//
//   std::optional<EngineLibrary> engine = EngineLibrary::Load(paths.engineLibrary, missing);
//   engine->viewControllerCreate(width, height, &project);
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "runner/embedding/talvaris_embedding.h"

namespace talvaris::runner {

struct EngineLibrary {
  HMODULE module = nullptr;
  decltype(&talvarisViewControllerCreate) viewControllerCreate = nullptr;
  decltype(&talvarisViewControllerDestroy) viewControllerDestroy = nullptr;
  decltype(&talvarisViewControllerGetEngine) viewControllerGetEngine = nullptr;
  decltype(&talvarisViewControllerGetView) viewControllerGetView = nullptr;
  decltype(&talvarisViewControllerForceRedraw) viewControllerForceRedraw = nullptr;
  decltype(&talvarisViewGetNativeHandle) viewGetNativeHandle = nullptr;
  decltype(&talvarisEngineSetNextFrameCallback) engineSetNextFrameCallback = nullptr;
  decltype(&talvarisEngineReloadSystemFonts) engineReloadSystemFonts = nullptr;
  decltype(&talvarisEngineProcessTopLevelMessage) engineProcessTopLevelMessage = nullptr;
  decltype(&talvarisEngineGetPluginRegistrar) engineGetPluginRegistrar = nullptr;
  decltype(&talvarisGetDpiForMonitor) getDpiForMonitor = nullptr;
  decltype(&talvarisResyncOutputStreams) resyncOutputStreams = nullptr;
  decltype(&talvarisDeepLinkPluginRegister) deepLinkPluginRegister = nullptr;
  decltype(&talvarisUrlLauncherPluginRegister) urlLauncherPluginRegister = nullptr;

  // Loads the library at `fullPath` (an absolute path; no search of the current folder or the path) with
  // its own dependencies from its folder and the system's. None when it cannot be loaded or lacks a
  // call; `problem` then names the path or the missing call. The library stays loaded for the process.
  static std::optional<EngineLibrary> Load(const std::wstring& fullPath, std::wstring& problem);
};

}  // namespace talvaris::runner
