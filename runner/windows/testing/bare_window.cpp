// The start-up benchmark's reference: a bare Win32 window program built as talvaris.exe is (same
// compiler, flags and static runtime), that paints one frame of its own and shows it, then runs its loop.
#include <windows.h>

#include <objbase.h>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC target = BeginPaint(window, &paint);
      HBRUSH fill = CreateSolidBrush(RGB(16, 72, 92));
      FillRect(target, &paint.rcPaint, fill);
      DeleteObject(fill);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"TalvarisBareWindow";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"TalvarisBareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, 10, 10, 1280,
                                720, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  return 0;
}
