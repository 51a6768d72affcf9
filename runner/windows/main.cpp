// The Windows program talvaris.exe: gives the engine a top-level window and the application library,
// hands it the command line's arguments and runs the message loop until the window is closed (exit code
// 0), or shows what failed and exits with code 1. Everything it opens lies beside the executable:
// talvaris_engine.dll and the folder "data" (assets, icudtl.dat, app.so).
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "runner/shared/command_line.h"
#include "runner/shared/project_paths.h"
#include "runner/shared/start_failure.h"
#include "runner/shared/utf8_argument.h"
#include "runner/shared/window_placement.h"
#include "runner/windows/engine_host_window.h"
#include "runner/windows/engine_library.h"

namespace talvaris::runner {
namespace {

std::wstring wide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}
std::string utf8(const std::wstring& text) {
  return ToUtf8(reinterpret_cast<const char16_t*>(text.c_str()));
}

// The executable's own path, however long.
std::wstring executablePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void showFailure(StartFailure failure, const std::wstring& detail) {
  const std::string text = startFailureText(failure, GetUserDefaultUILanguage(), utf8(detail));
  std::cerr << "talvaris: " << text << "\n";
  const char* quiet = std::getenv(kNoFailureDialogSetting);
  if (quiet != nullptr && std::string(quiet) == "1") return;
  MessageBoxW(nullptr, wide(toUtf16(text)).c_str(), L"Talvaris", MB_OK | MB_ICONERROR);
}

}  // namespace

// A console of the process's own, with the standard streams bound to it.
void OpenDebugConsole(const EngineLibrary& library) {
  if (AllocConsole() == 0) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  library.resyncOutputStreams();
}

// The process's arguments without the program name, in UTF-8.
std::vector<std::string> ReadCommandLineArguments() {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return {};
  return entryArguments(reinterpret_cast<const char16_t*>(line));
}

}  // namespace talvaris::runner

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  using namespace talvaris::runner;
  // Libraries loaded later by name never come from the current folder.
  SetDllDirectoryW(L"");
  const std::optional<ProjectPaths> paths =
      projectPathsBeside(reinterpret_cast<const char16_t*>(executablePath().c_str()));
  if (!paths) {
    showFailure(StartFailure::folder, executablePath());
    return 1;
  }
  std::wstring problem;
  const std::optional<EngineLibrary> library = EngineLibrary::Load(wide(paths->engineLibrary), problem);
  if (!library) {
    showFailure(StartFailure::library, problem);
    return 1;
  }

  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) OpenDebugConsole(*library);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  EngineProject project{.assetsPath = ToUtf8(paths->assets.c_str()),
                        .icuDataPath = ToUtf8(paths->icuData.c_str()),
                        .appLibraryPath = ToUtf8(paths->appLibrary.c_str()),
                        .entryPoint = {},
                        .arguments = {}};
  project.arguments = ReadCommandLineArguments();

  int exitCode = 0;
  {
    EngineHostWindow window(*library, std::move(project));
    const WindowRect& request = kMainWindowRequest;
    if (!window.Create(L"Talvaris", {request.x, request.y}, {request.width, request.height})) {
      showFailure(window.failure().value_or(StartFailure::window), {});
      exitCode = 1;
    } else {
      window.SetQuitOnClose(true);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      CoUninitialize();
    }
  }
  return exitCode;
}
