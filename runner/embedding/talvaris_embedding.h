/* The embedding interface: the C calls a runner makes into the engine library that draws the application.
 * The Windows runner loads the library by its full path and looks each call up by name; the Linux
 * implementation (embedding_qt.cpp) is kit's Qt host.
 *
 *   TalvarisViewController* controller = talvarisViewControllerCreate(1264, 681, &project);
 *   talvarisEngineSetNextFrameCallback(talvarisViewControllerGetEngine(controller), show, window);
 *   ...
 *   talvarisViewControllerDestroy(controller);   // the view is destroyed and the engine shut down
 */
#ifndef TALVARIS_EMBEDDING_H
#define TALVARIS_EMBEDDING_H

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(_WIN32) && defined(TALVARIS_EMBEDDING_LIBRARY)
#define TALVARIS_EMBEDDING_EXPORT __declspec(dllexport)
#elif defined(TALVARIS_EMBEDDING_LIBRARY)
#define TALVARIS_EMBEDDING_EXPORT __attribute__((visibility("default")))
#else
#define TALVARIS_EMBEDDING_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TalvarisViewController TalvarisViewController;
typedef struct TalvarisEngine TalvarisEngine;
typedef struct TalvarisView TalvarisView;
typedef struct TalvarisPluginRegistrar TalvarisPluginRegistrar;

/* What the engine starts: UTF-8 paths and arguments, borrowed for the call. */
typedef struct TalvarisEngineProject {
  const char* assetsPath;     /* the asset bundle folder */
  const char* icuDataPath;    /* the ICU data file */
  const char* appLibraryPath; /* the application library */
  const char* entryPoint;     /* null or empty: the application library's default entry */
  int argumentCount;
  const char* const* arguments; /* the entry's arguments, in order */
} TalvarisEngineProject;

typedef void (*TalvarisFrameCallback)(void* userData);

/* The registration names of the two plugins the runner registers. */
#define TALVARIS_DEEP_LINK_PLUGIN "TalvarisDeepLinkPlugin"
#define TALVARIS_URL_LAUNCHER_PLUGIN "TalvarisUrlLauncherPlugin"

/* Creates the engine from the project and its view of width x height physical pixels. Null when the
 * engine cannot be created; a controller without a view when the view cannot be (it writes "Failed to
 * create view controller." to the standard error stream). */
TALVARIS_EMBEDDING_EXPORT TalvarisViewController* talvarisViewControllerCreate(
    int width, int height, const TalvarisEngineProject* project);
/* Destroys the view and shuts the engine down. Null is ignored. */
TALVARIS_EMBEDDING_EXPORT void talvarisViewControllerDestroy(TalvarisViewController* controller);
TALVARIS_EMBEDDING_EXPORT TalvarisEngine* talvarisViewControllerGetEngine(TalvarisViewController* controller);
/* Null when the view could not be created. */
TALVARIS_EMBEDDING_EXPORT TalvarisView* talvarisViewControllerGetView(TalvarisViewController* controller);
/* Schedules a frame even when nothing changed. */
TALVARIS_EMBEDDING_EXPORT void talvarisViewControllerForceRedraw(TalvarisViewController* controller);
/* The view's native window: an HWND on Windows, the QWidget on Linux. */
TALVARIS_EMBEDDING_EXPORT void* talvarisViewGetNativeHandle(TalvarisView* view);
/* Runs `callback` once, after the engine has rendered its next frame. A later call replaces it. */
TALVARIS_EMBEDDING_EXPORT void talvarisEngineSetNextFrameCallback(TalvarisEngine* engine,
                                                                  TalvarisFrameCallback callback,
                                                                  void* userData);
TALVARIS_EMBEDDING_EXPORT void talvarisEngineReloadSystemFonts(TalvarisEngine* engine);
/* Offers a message of the top-level window to the engine and its plugins; true (with *result set) when
 * they handled it, so the window does nothing more with it. */
TALVARIS_EMBEDDING_EXPORT bool talvarisEngineProcessTopLevelMessage(TalvarisEngine* engine, void* window,
                                                                    uint32_t message, uintptr_t wparam,
                                                                    intptr_t lparam, intptr_t* result);
/* The registrar of the plugin of that name; null when the engine is not running (it writes "Cannot get
 * plugin registrar on an engine that isn't running; call Run first." to the standard error stream). */
TALVARIS_EMBEDDING_EXPORT TalvarisPluginRegistrar* talvarisEngineGetPluginRegistrar(TalvarisEngine* engine,
                                                                                    const char* pluginName);
/* The DPI of a monitor (an HMONITOR on Windows, a QScreen on Linux; null: the primary one); 96 is 100 %. */
TALVARIS_EMBEDDING_EXPORT uint32_t talvarisGetDpiForMonitor(void* monitor);
/* Rebinds the engine's output streams to the process's standard streams (after a console was opened). */
TALVARIS_EMBEDDING_EXPORT void talvarisResyncOutputStreams(void);

/* The two plugins' registration functions; a null registrar registers nothing. */
TALVARIS_EMBEDDING_EXPORT void talvarisDeepLinkPluginRegister(TalvarisPluginRegistrar* registrar);
TALVARIS_EMBEDDING_EXPORT void talvarisUrlLauncherPluginRegister(TalvarisPluginRegistrar* registrar);

#ifdef __cplusplus
}
#endif

#endif /* TALVARIS_EMBEDDING_H */
