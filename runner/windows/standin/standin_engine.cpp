// A stand-in engine library for tests of the Windows runner: a plain Win32/GDI library behind the
// embedding interface that draws a frame into its view and records every call it gets, one line each,
// in the file TALVARIS_STANDIN_LOG names. Settings: TALVARIS_STANDIN_REFUSE=engine|view refuses that
// part; TALVARIS_STANDIN_HANDLE_FONTCHANGE=1 reports WM_FONTCHANGE as handled; TALVARIS_STANDIN_DPI=<n>
// is the DPI of every monitor.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/windows/testing/system_utf8.h"

#define TALVARIS_EMBEDDING_LIBRARY
#include "runner/embedding/talvaris_embedding.h"

// nextFrame and nextFrameData form a pair that is used once: render clears both before it makes
// the call. The registrars are owned and live until the controller is destroyed.
struct TalvarisEngine {
  TalvarisFrameCallback nextFrame = nullptr;
  void* nextFrameData = nullptr;
  int frames = 0;
  std::vector<TalvarisPluginRegistrar*> registrars;
};
// The width and height belong to the last rendered bitmap, not to the window, which may have been
// resized since.
struct TalvarisView {
  HWND window = nullptr;
  HBITMAP frame = nullptr;  // the last rendered frame
  int width = 0;
  int height = 0;
};
// Engine and view are held by value, so the pointers the getters hand out stay good exactly as
// long as the controller does.
struct TalvarisViewController {
  TalvarisEngine engine;
  TalvarisView view;
  bool hasView = false;
  std::wstring caption;
};
// The name asked for is kept so that the register calls can log which registrar they were given.
struct TalvarisPluginRegistrar {
  std::string name;
};

namespace {

// Set when the library is attached. The view's class and window are created under the library's
// instance rather than the executable's.
HINSTANCE module = nullptr;
// Posted, not sent, so a frame is drawn from the host's message loop and not inside the call that
// asked for it.
constexpr UINT kRender = WM_APP + 1;
constexpr wchar_t kViewClass[] = L"TalvarisStandinView";

// A value of up to 1023 characters fits. For a longer one the system returns the size it needs, at
// least 1024, and the result is empty, just as for an unset variable.
std::wstring environment(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

std::string utf8(const std::wstring& text) {
  return talvaris::runner::testing::systemUtf8(text);
}

std::wstring wide(const char* text) {
  return talvaris::runner::testing::systemWide(text);
}

// Opens and closes the file for each line, so what was logged survives an abrupt end of the
// process. Binary append mode keeps the line end a bare \n. Without a log file the call does
// nothing.
void record(const char* format, ...) {
  const std::wstring path = environment(L"TALVARIS_STANDIN_LOG");
  if (path.empty()) return;
  FILE* file = _wfopen(path.c_str(), L"ab");
  if (file == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(file, format, arguments);
  va_end(arguments);
  std::fputc('\n', file);
  std::fclose(file);
}

bool setting(const wchar_t* name, const wchar_t* value) {
  return environment(name) == value;
}

// The path is decoded from UTF-8 first, so a path in another encoding would show up as missing.
// Folders count as existing too.
bool exists(const char* path) {
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

const char* showState(HWND window) {
  if (IsIconic(window)) return "minimized";
  if (IsZoomed(window)) return "maximized";
  return "normal";
}

// Renders a frame off screen, as an engine does whatever the window shows, then runs the next-frame
// callback once.
void render(TalvarisViewController& controller) {
  // Runs with view.window already set, since the size is read from it.
  TalvarisView& view = controller.view;
  RECT client{};
  GetClientRect(view.window, &client);
  view.width = client.right;
  view.height = client.bottom;
  HDC screen = GetDC(nullptr);
  HDC canvas = CreateCompatibleDC(screen);
  // The bitmap is made for the screen because a fresh memory context is monochrome and would yield
  // a monochrome bitmap. Each side is at least 1, so an empty view still gets a colour bitmap.
  HBITMAP frame =
      CreateCompatibleBitmap(screen, view.width > 0 ? view.width : 1, view.height > 0 ? view.height : 1);
  HGDIOBJ previous = SelectObject(canvas, frame);
  HBRUSH background = CreateSolidBrush(RGB(16, 72, 92));
  FillRect(canvas, &client, background);
  DeleteObject(background);
  HBRUSH border = CreateSolidBrush(RGB(242, 184, 56));
  // FrameRect draws a line one pixel wide; six nested rings make a border of six pixels.
  for (int inset = 0; inset < 6; ++inset) {
    RECT ring{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
    FrameRect(canvas, &ring, border);
  }
  DeleteObject(border);
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, RGB(255, 255, 255));
  RECT text{client.left + 24, client.top + 24, client.right - 24, client.bottom - 24};
  // The counter goes up after the drawing, hence the + 1: the first picture reads "frame 1".
  const std::wstring caption = controller.caption + L"\nframe " +
                               std::to_wstring(controller.engine.frames + 1) + L", view " +
                               std::to_wstring(view.width) + L" x " + std::to_wstring(view.height);
  DrawTextW(canvas, caption.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_WORDBREAK);
  // The bitmap must leave this context before WM_PAINT can select it into another, and before it
  // can be deleted later.
  SelectObject(canvas, previous);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
  if (view.frame != nullptr) DeleteObject(view.frame);
  view.frame = frame;
  ++controller.engine.frames;
  // The test against view.window keeps a view that is its own root from being logged as a visible
  // host.
  HWND host = GetAncestor(view.window, GA_ROOT);
  record("frame %d view=%dx%d host-visible=%d host-state=%s", controller.engine.frames, view.width,
         view.height, host != nullptr && host != view.window && IsWindowVisible(host) ? 1 : 0,
         host != nullptr ? showState(host) : "none");
  InvalidateRect(view.window, nullptr, FALSE);
  // The pair is cleared before the call, so the callback may set a new one without losing it, and
  // the next frame does not repeat this one. The host is looked up and logged again afterwards to
  // show whether the callback made it visible.
  if (TalvarisFrameCallback callback = controller.engine.nextFrame) {
    void* data = controller.engine.nextFrameData;
    controller.engine.nextFrame = nullptr;
    controller.engine.nextFrameData = nullptr;
    record("next-frame-callback");
    callback(data);
    HWND shown = GetAncestor(view.window, GA_ROOT);
    record("after-callback host-visible=%d host-state=%s", IsWindowVisible(shown) ? 1 : 0, showState(shown));
  }
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_NCCREATE has stored the controller, which is why the cases below test it.
  auto* controller = reinterpret_cast<TalvarisViewController*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      // The controller arrives as the last argument of CreateWindowExW. The message then goes on
      // to DefWindowProcW, whose result lets the creation continue.
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
      break;
    case kRender:
      if (controller != nullptr) render(*controller);
      return 0;
    // Can arrive while CreateWindowExW is still running, before view.window is assigned; the
    // posted message puts the rendering off until the window is known.
    case WM_SIZE:
      if (controller != nullptr) PostMessageW(window, kRender, 0, 0);
      return 0;
    // Claims the background as erased: the frame covers it, and erasing first would flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC target = BeginPaint(window, &paint);
      // Before the first frame nothing is copied, but BeginPaint and EndPaint still run; otherwise
      // the area would stay invalid and WM_PAINT would keep coming.
      if (controller != nullptr && controller->view.frame != nullptr) {
        HDC canvas = CreateCompatibleDC(target);
        HGDIOBJ previous = SelectObject(canvas, controller->view.frame);
        BitBlt(target, 0, 0, controller->view.width, controller->view.height, canvas, 0, 0, SRCCOPY);
        SelectObject(canvas, previous);
        DeleteDC(canvas);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  // The full path goes into the log, so a test can tell which copy of the library was loaded.
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    record("library %s", utf8(std::wstring(path, length)).c_str());
    // The show command the process was started with (the runner must not follow it).
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    // -1 stands for a process started without a show command.
    record("startup-show %d", (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1);
  }
  return TRUE;
}

extern "C" {

// What the runner passed is logged before a refusal is considered, so a refused start still shows
// its inputs. The strings are read during the call alone; the caption keeps its own copy of the
// arguments.
TalvarisViewController* talvarisViewControllerCreate(int width, int height,
                                                     const TalvarisEngineProject* project) {
  record("create %dx%d", width, height);
  record("assets %s exists=%d", project->assetsPath, exists(project->assetsPath) ? 1 : 0);
  record("icu %s exists=%d", project->icuDataPath, exists(project->icuDataPath) ? 1 : 0);
  record("app %s exists=%d", project->appLibraryPath, exists(project->appLibraryPath) ? 1 : 0);
  record("entry '%s'", project->entryPoint != nullptr ? project->entryPoint : "");
  record("arguments %d", project->argumentCount);
  std::wstring caption = L"Talvaris stand-in engine\narguments:";
  for (int i = 0; i < project->argumentCount; ++i) {
    record("argument %d [%s]", i, project->arguments[i]);
    caption += L" [" + wide(project->arguments[i]) + L"]";
  }
  // With no controller at all, the host window reports StartFailure::engine.
  if (setting(L"TALVARIS_STANDIN_REFUSE", L"engine")) {
    std::fputs("Failed to create engine.\n", stderr);
    record("refused engine");
    return nullptr;
  }
  auto* controller = new TalvarisViewController();
  controller->caption = caption;
  // The controller comes back with an engine but hasView false, so talvarisViewControllerGetView
  // returns null and the host window reports StartFailure::view. The caller still has to destroy
  // it.
  if (setting(L"TALVARIS_STANDIN_REFUSE", L"view")) {
    std::fputs("Failed to create view controller.\n", stderr);
    record("refused view");
    return controller;
  }
  WNDCLASSW viewClass{};
  viewClass.lpfnWndProc = viewProcedure;
  viewClass.hInstance = module;
  viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  viewClass.lpszClassName = kViewClass;
  // The result is not needed: for a second controller the class exists already, and the window is
  // created from it.
  RegisterClassW(&viewClass);
  // A child window needs a parent and the interface passes no host, so the view starts under the
  // message-only parent, off screen, until the caller places its native handle in a window.
  controller->view.window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                            HWND_MESSAGE, nullptr, module, controller);
  controller->hasView = controller->view.window != nullptr;
  if (controller->hasView) PostMessageW(controller->view.window, kRender, 0, 0);
  return controller;
}

// The window goes first, because its procedure still reaches the controller through the window's
// user data while it is being destroyed.
void talvarisViewControllerDestroy(TalvarisViewController* controller) {
  if (controller == nullptr) return;
  record("destroy");
  if (controller->view.window != nullptr) DestroyWindow(controller->view.window);
  if (controller->view.frame != nullptr) DeleteObject(controller->view.frame);
  for (TalvarisPluginRegistrar* registrar : controller->engine.registrars) delete registrar;
  delete controller;
}

TalvarisEngine* talvarisViewControllerGetEngine(TalvarisViewController* controller) {
  return &controller->engine;
}

TalvarisView* talvarisViewControllerGetView(TalvarisViewController* controller) {
  return controller->hasView ? &controller->view : nullptr;
}

void talvarisViewControllerForceRedraw(TalvarisViewController* controller) {
  record("force-redraw");
  if (controller->hasView) PostMessageW(controller->view.window, kRender, 0, 0);
}

// A borrowed handle: the window is still destroyed together with the controller.
void* talvarisViewGetNativeHandle(TalvarisView* view) {
  record("native-handle");
  return view->window;
}

// Replaces a callback that has not run yet; the new one runs at the end of the next render.
void talvarisEngineSetNextFrameCallback(TalvarisEngine* engine, TalvarisFrameCallback callback,
                                        void* userData) {
  record("set-next-frame-callback");
  engine->nextFrame = callback;
  engine->nextFrameData = userData;
}

void talvarisEngineReloadSystemFonts(TalvarisEngine*) {
  record("reload-system-fonts");
}

// Messages other than the font change are declined without a log line. *result is written when the
// message is handled and left alone otherwise.
bool talvarisEngineProcessTopLevelMessage(TalvarisEngine*, void*, uint32_t message, uintptr_t, intptr_t,
                                          intptr_t* result) {
  if (message != WM_FONTCHANGE) return false;
  const bool handled = setting(L"TALVARIS_STANDIN_HANDLE_FONTCHANGE", L"1");
  record("offer WM_FONTCHANGE handled=%d", handled ? 1 : 0);
  if (handled) *result = 0;
  return handled;
}

// Makes a new registrar on each call, even for a repeated name.
TalvarisPluginRegistrar* talvarisEngineGetPluginRegistrar(TalvarisEngine* engine, const char* pluginName) {
  record("registrar %s", pluginName);
  auto* registrar = new TalvarisPluginRegistrar{pluginName};
  engine->registrars.push_back(registrar);
  return registrar;
}

// A forced value that is not a number parses as 0 and is returned as such.
uint32_t talvarisGetDpiForMonitor(void* monitor) {
  const std::wstring forced = environment(L"TALVARIS_STANDIN_DPI");
  UINT dpi =
      forced.empty() ? GetDpiForSystem() : static_cast<UINT>(std::wcstoul(forced.c_str(), nullptr, 10));
  record("dpi-for-monitor monitor=%d dpi=%u", monitor != nullptr ? 1 : 0, dpi);
  return dpi;
}

void talvarisResyncOutputStreams(void) {
  record("resync-output-streams");
}

// Logs the registrar's own name beside the plugin's, so a mixed-up pair would show.
void talvarisDeepLinkPluginRegister(TalvarisPluginRegistrar* registrar) {
  record("register deep-link %s", registrar != nullptr ? registrar->name.c_str() : "none");
}

void talvarisUrlLauncherPluginRegister(TalvarisPluginRegistrar* registrar) {
  record("register url-launcher %s", registrar != nullptr ? registrar->name.c_str() : "none");
}

}  // extern "C"
