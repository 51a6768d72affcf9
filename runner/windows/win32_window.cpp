// The top-level window: class, creation, DPI, theme and message routing.
#include "runner/windows/win32_window.h"

#include <dwmapi.h>

#include <optional>
#include <vector>

#include "runner/shared/system_theme.h"
#include "runner/shared/window_placement.h"

namespace talvaris::runner {
namespace {

// Live window objects, and whether the class is registered; touched only by the message loop's thread.
int activeWindowCount = 0;

// Wraps one native top-level window in a C++ object and routes the system's messages to it. Create
// registers the shared window class through this registry, then passes the object's pointer to
// CreateWindowExW; WindowProcedure stores that pointer in the window and hands later messages to
// HandleMessage. Destroy can start from the program or from WM_DESTROY, and both ways meet in the
// same method. The registry's flag and the count of live objects are plain, unlocked state shared
// by all windows.
class WindowClassRegistry {
 public:
  static WindowClassRegistry& Instance() {
    static WindowClassRegistry registry;
    return registry;
  }
  void Register() {
    if (registered_) return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    // One procedure serves each window of the class; the object behind a window is found through
    // its user data.
    windowClass.lpfnWndProc = Win32Window::WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kAppIconId));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassW(&windowClass);
    registered_ = true;
  }
  void Unregister() {
    if (!registered_) return;
    UnregisterClassW(kMainWindowClass, GetModuleHandleW(nullptr));
    registered_ = false;
  }

 private:
  bool registered_ = false;
};

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers lack it.
constexpr DWORD kImmersiveDarkMode = 20;

// The function is looked up at run time, so a system without this export skips the call instead of
// failing to start the program.
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (user32 == nullptr) return;
  using Enable = BOOL(WINAPI*)(HWND);
  if (auto enable = reinterpret_cast<Enable>(
          reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))) {
    enable(window);
  }
  // Balances the LoadLibraryExW above; the function pointer is not kept past this point.
  FreeLibrary(user32);
}

std::optional<RegistryValue> readThemeValue() {
  DWORD type = 0;
  // Sixteen bytes hold a DWORD with room to spare. A longer value makes RegGetValueW fail, which
  // is reported like a missing one.
  std::vector<std::uint8_t> data(16);
  DWORD size = static_cast<DWORD>(data.size());
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kThemeKey),
                   reinterpret_cast<const wchar_t*>(kThemeValue), RRF_RT_ANY, &type, data.data(), &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  // The call has set size to the bytes written, so a DWORD value shrinks the buffer from 16 to 4.
  data.resize(size);
  return RegistryValue{.type = type, .data = std::move(data)};
}

}  // namespace

Win32Window::Win32Window(MonitorDpi monitorDpi) : monitorDpi_(monitorDpi) {
  ++activeWindowCount;
}

Win32Window::~Win32Window() {
  // The count drops before Destroy tests it: for the last object 1 becomes 0 and Destroy goes on
  // to Unregister, while with two objects it stops at 1.
  --activeWindowCount;
  Destroy();
}

bool Win32Window::Create(const std::wstring& title, const Point& origin, const Size& size) {
  // Lets the same object be created again. It also means OnDestroy runs before the first creation,
  // so an override must cope with having nothing to release.
  Destroy();
  WindowClassRegistry::Instance().Register();
  HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
  const WindowRect scaled = scaleToDpi(
      {.x = origin.x, .y = origin.y, .width = size.width, .height = size.height}, monitorDpi_(monitor));
  // The last argument carries the object to WM_NCCREATE, which sets window_ before this call
  // returns. Without WS_VISIBLE the window stays hidden until Show.
  HWND window =
      CreateWindowExW(0, kMainWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, scaled.x, scaled.y,
                      scaled.width, scaled.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) return false;
  ApplySystemTheme(window);
  // When OnCreate returns false the hidden window still exists; Destroy or the next Create removes
  // it.
  return OnCreate();
}

bool Win32Window::Show() {
  return ShowWindow(window_, SW_SHOWNORMAL) != 0;
}

void Win32Window::Destroy() {
  // Runs while a window closed by the program still exists. DestroyWindow below then sends
  // WM_DESTROY, whose handler calls Destroy again, so OnDestroy must tolerate repeated calls.
  OnDestroy();
  childContent_ = nullptr;  // a child of the window: it goes with it
  if (window_ != nullptr) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  if (activeWindowCount == 0) WindowClassRegistry::Instance().Unregister();
}

void Win32Window::SetChildContent(HWND content) {
  childContent_ = content;
  SetParent(content, window_);
  // The new child is sized at once, because no WM_SIZE need follow; later changes of size reach it
  // through HandleMessage.
  const RECT frame = GetClientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
  SetFocus(childContent_);
}

RECT Win32Window::GetClientArea() const {
  RECT frame{};
  GetClientRect(window_, &frame);
  return frame;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    // Until this is stored the user data is zero, and messages that precede WM_NCCREATE take the
    // default path at the end.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    enableNonClientDpiScaling(window);
    // Set here so that handlers of later creation messages already see the handle.
    self->window_ = window;
    // The default result must be returned: FALSE for WM_NCCREATE would abort the creation.
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    return self->HandleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Cleared first, so that the nested Destroy does not call DestroyWindow on a window already
      // being destroyed.
      window_ = nullptr;
      Destroy();
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      // The system supplies a rectangle already fitted to the new DPI. Taking it changes the size,
      // and the resulting WM_SIZE refits the child.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      // WM_SIZE can arrive during creation, before a child has been set.
      if (childContent_ != nullptr) {
        const RECT frame = GetClientArea();
        MoveWindow(childContent_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                   TRUE);
      }
      return 0;
    case WM_ACTIVATE:
      // Focus belongs to the child; the default handling would give it to the top-level window.
      if (childContent_ != nullptr) SetFocus(childContent_);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplySystemTheme(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void Win32Window::ApplySystemTheme(HWND window) {
  const std::optional<bool> dark = darkTitleBar(readThemeValue());
  if (!dark) return;
  // The attribute is read as a four-byte BOOL, so a C++ bool cannot be passed in its place.
  const BOOL enabled = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kImmersiveDarkMode, &enabled, sizeof(enabled));
}

}  // namespace talvaris::runner
