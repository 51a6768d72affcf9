# Compiler cache, fast linker and sanitizers, when present or asked for.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

if(TALVARIS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build (preset `fuzz`): every library carries libFuzzer's coverage hooks and the sanitizers; only
# the fuzz executables (fuzz/) link libFuzzer's main. clang 14 cannot emit coroutines with both the coverage
# hooks and the function-type check ("Cannot represent a difference across sections"), so that one check
# of UBSan stays out here; the asan build keeps it.
if(TALVARIS_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own targets only; third-party headers come in as system includes.
set(TALVARIS_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# g++ 12 reports -Wrestrict on std::string's operator+ at -O2 and above where no overlap can happen (a known
# false positive of that release); it would fail optimised builds of correct code.
# It also reports -Wmaybe-uninitialized on std::optional values read after their check (the same
# release's known false positive); clang's build keeps the uninitialised-value checks.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TALVARIS_WARNINGS -Wno-restrict -Wno-maybe-uninitialized)
endif()

# Qt's `emit`, `signals`, `slots` and `foreach` macros would rewrite kit's own names (such as a member
# `emit`) in every file compiled after a Qt header, which unity builds make common; Qt code spells Q_EMIT.
add_compile_definitions(QT_NO_KEYWORDS)

# The sanitizer build links our libraries as shared libraries: a static ASan test executable carries the
# whole application (several hundred MB each, 18 GB a build folder), a shared one only its own code.
if(TALVARIS_SANITIZE AND NOT TALVARIS_FUZZ)
  set(shared_default ON)
else()
  set(shared_default OFF)
endif()
option(TALVARIS_SHARED_LIBS "Build our libraries as shared libraries" ${shared_default})
if(TALVARIS_SHARED_LIBS)
  set(TALVARIS_LIBRARY_KIND SHARED)
else()
  set(TALVARIS_LIBRARY_KIND STATIC)
endif()
