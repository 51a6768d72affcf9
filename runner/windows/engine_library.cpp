// Loading the engine library by its full path.
#include "runner/windows/engine_library.h"

#include <string>
#include <type_traits>

namespace talvaris::runner {

// `problem` is written on failure alone: the bare path when loading fails, or the path, a colon
// and the call's name when a lookup fails.
std::optional<EngineLibrary> EngineLibrary::Load(const std::wstring& fullPath, std::wstring& problem) {
  // The library itself only by its path; what it needs from its own folder and the system folder.
  HMODULE module = LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    problem = fullPath;
    return std::nullopt;
  }
  EngineLibrary library;
  library.module = module;
  bool complete = true;
  auto bind = [&](auto& slot, const char* name) {
    // decltype(slot) is a reference type, which a cast to a pointer cannot use, so the reference
    // is removed first. The step through void* avoids compiler warnings about casting between
    // unlike function types.
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
        reinterpret_cast<void*>(GetProcAddress(module, name)));
    // Later lookups still run, but `problem` keeps the first missing name.
    if (slot == nullptr && complete) {
      complete = false;
      problem = fullPath + L": " + std::wstring(name, name + std::char_traits<char>::length(name));
    }
  };
// The slot's type is the declared call's, so a misspelt name does not compile.
#define TALVARIS_BIND(slot, call)                                                \
  static_assert(std::is_same_v<decltype(library.slot), decltype(&call)>, #call); \
  bind(library.slot, #call)
  // The lookup text is the call's plain identifier, so the library must export undecorated C
  // names.
  TALVARIS_BIND(viewControllerCreate, talvarisViewControllerCreate);
  TALVARIS_BIND(viewControllerDestroy, talvarisViewControllerDestroy);
  TALVARIS_BIND(viewControllerGetEngine, talvarisViewControllerGetEngine);
  TALVARIS_BIND(viewControllerGetView, talvarisViewControllerGetView);
  TALVARIS_BIND(viewControllerForceRedraw, talvarisViewControllerForceRedraw);
  TALVARIS_BIND(viewGetNativeHandle, talvarisViewGetNativeHandle);
  TALVARIS_BIND(engineSetNextFrameCallback, talvarisEngineSetNextFrameCallback);
  TALVARIS_BIND(engineReloadSystemFonts, talvarisEngineReloadSystemFonts);
  TALVARIS_BIND(engineProcessTopLevelMessage, talvarisEngineProcessTopLevelMessage);
  TALVARIS_BIND(engineGetPluginRegistrar, talvarisEngineGetPluginRegistrar);
  TALVARIS_BIND(getDpiForMonitor, talvarisGetDpiForMonitor);
  TALVARIS_BIND(resyncOutputStreams, talvarisResyncOutputStreams);
  TALVARIS_BIND(deepLinkPluginRegister, talvarisDeepLinkPluginRegister);
  TALVARIS_BIND(urlLauncherPluginRegister, talvarisUrlLauncherPluginRegister);
#undef TALVARIS_BIND
  // The half-filled struct is dropped here, so no pointer into the unloaded module reaches the
  // caller.
  if (!complete) {
    FreeLibrary(module);
    return std::nullopt;
  }
  // The struct has no destructor: copies share the module, and letting one go does not unload it.
  return library;
}

}  // namespace talvaris::runner
