// The runner's top-level window: registration of its class, DPI-scaled creation, the dark title bar and
// the routing of window messages to the object. A derived class fills the client area (child content).
//
//   class MyWindow : public Win32Window { bool OnCreate() override; ... };
//   window.Create(L"Talvaris", {10, 10}, {1280, 720});   // logical pixels, scaled by the monitor's DPI
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace talvaris::runner {

// The DPI of the monitor (an HMONITOR), as the engine reports it.
using MonitorDpi = std::uint32_t (*)(void* monitor);

// The window class's fixed name.
inline constexpr wchar_t kMainWindowClass[] = L"TalvarisMainWindow";
// The icon group of the executable's resources.
inline constexpr int kAppIconId = 101;

class Win32Window {
 public:
  struct Point {
    int x = 0;
    int y = 0;
  };
  struct Size {
    int width = 0;
    int height = 0;
  };

  explicit Win32Window(MonitorDpi monitorDpi);
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the native window, hidden: `origin` and `size` (the whole window, frame included) in logical
  // pixels, scaled by the DPI of the monitor nearest the origin. False when the system refused the
  // window or OnCreate returned false.
  bool Create(const std::wstring& title, const Point& origin, const Size& size);
  // Shows the window in the normal state; the system's result (whether it was visible before).
  bool Show();
  // OnDestroy, then destroys the native window (when it still exists); the class is unregistered when
  // no window object is left.
  void Destroy();
  // Makes `content` the child filling the client area and gives it the keyboard focus.
  void SetChildContent(HWND content);
  RECT GetClientArea() const;
  HWND GetHandle() const { return window_; }
  // When set, the window's destruction posts the quit message (code 0).
  void SetQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // The title bar dark or light as the user's app mode says; unchanged when it cannot be read.
  static void ApplySystemTheme(HWND window);

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool OnCreate() { return true; }
  virtual void OnDestroy() {}

 private:
  MonitorDpi monitorDpi_;
  bool quitOnClose_ = false;
  HWND window_ = nullptr;
  HWND childContent_ = nullptr;
};

}  // namespace talvaris::runner
