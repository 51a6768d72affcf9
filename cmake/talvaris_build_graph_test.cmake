cmake_minimum_required(VERSION 3.25)
# Tests of the build graph's rules on small made-up graphs (run by CTest as `cmake -P`).
include(${CMAKE_CURRENT_LIST_DIR}/TalvarisBuildGraph.cmake)

# expect(<case> <errors or notes variable> <regex the joined lines must match, or NONE>)
function(expect case lines pattern)
  list(JOIN ${lines} "\n" text)
  if(pattern STREQUAL "NONE")
    if(NOT text STREQUAL "")
      message(SEND_ERROR "${case}: expected nothing, got:\n${text}")
    endif()
  elseif(NOT text MATCHES "${pattern}")
    message(SEND_ERROR "${case}: expected /${pattern}/, got:\n${text}")
  endif()
endfunction()

# A layered graph breaks nothing.
set(nodes kit_core kit_ui src_core src_platform app src_platform_tests src_testing)
set(_tg_deps_kit_ui kit_core)
set(_tg_deps_src_core kit_core)
set(_tg_deps_src_platform src_core kit_ui)
set(_tg_deps_app src_platform)
set(_tg_deps_src_testing src_platform)
set(_tg_deps_src_platform_tests src_platform src_testing)
set(_tg_sources_src_testing /r/src/testing/test_world.cpp)
set(_tg_test_only_src_testing ON)
talvaris_build_graph_check_nodes("${nodes}" errors notes)
expect("layered graph" errors NONE)

# A cycle over three packages names all three; the tests that only link into it are not on it.
set(_tg_deps_src_core kit_core src_l10n)
set(_tg_deps_src_l10n src_platform)
talvaris_build_graph_check_nodes("${nodes};src_l10n" errors notes)
expect("three-package cycle" errors "cycle between src_core <-> src_l10n <-> src_platform")
expect("three-package cycle, one report" errors "^[^\n]*$")
set(_tg_deps_src_core kit_core)

# Kit reaching the application through another kit area.
set(_tg_deps_kit_ui kit_core src_core)
talvaris_build_graph_check_nodes("${nodes}" errors notes)
expect("kit reaches src" errors "nothing in kit knows the application\\): kit_ui -> src_core")
set(_tg_deps_kit_ui kit_core)

# A production library that links the test world, and one that compiles a testing/ source.
set(_tg_deps_src_platform src_core kit_ui src_testing)
set(_tg_sources_src_core /r/src/core/ids.cpp /r/src/core/testing/fake_ids.cpp)
talvaris_build_graph_check_nodes("${nodes}" errors notes)
expect("production links test-only" errors "production code never links test-only code\\): src_platform -> src_testing, app -> src_testing")
expect("testing source" errors "testing sources in production libraries[^\n]*: src_core")
set(_tg_deps_src_platform src_core kit_ui)
set(_tg_sources_src_core /r/src/core/ids.cpp)

# Pending rules: skipped while their targets are absent, a note when broken, a hint when they hold.
talvaris_build_graph_check_nodes("${nodes}" errors notes)
expect("absent targets" notes NONE)
list(APPEND nodes kit_media)
set(_tg_deps_kit_media kit_ui)
talvaris_build_graph_check_nodes("${nodes}" errors notes)
expect("pending rule broken" errors NONE)
expect("pending rule broken, noted" notes "pending rule broken \\(the media ports do not know the UI\\): kit_media -> kit_ui")
set(_tg_deps_kit_media kit_core)
talvaris_build_graph_check_nodes("${nodes}" errors notes)
expect("pending rule holds" notes "pending rule holds, switch it on: the media ports do not know the UI")
