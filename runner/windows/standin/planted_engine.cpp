// A library named as the engine library that the tests plant in the current folder, where the runner must
// never look: loading it records "planted-library-loaded" in the stand-in's log and ends the process.
#include <windows.h>

#include <cstdio>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[1024];
  const DWORD length = GetEnvironmentVariableW(L"TALVARIS_STANDIN_LOG", path, 1024);
  if (length > 0 && length < 1024) {
    if (FILE* file = _wfopen(path, L"ab")) {
      std::fputs("planted-library-loaded\n", file);
      std::fclose(file);
    }
  }
  ExitProcess(86);
}
