# A tool of the tool platform: one folder src/tools/<key>/ whose CMakeLists.txt is one call
#
#   talvaris_tool(sheet_bend
#     USES kit_async kit_json kit_media
#     VIEW_USES kit_ui kit_ui_material
#     TEST_USES src_tools_platform_sdk_testing src_tools_platform_host kit_ui_testing)
#
# makes
#   tool_<key>            the package's own sources (and its texts/): the tool's logic   links the sdk, USES
#   tool_<key>_view       view/: the tool object, its executor and its screens           links tool_<key>, VIEW_USES
#   tool_<key>_tests      one test program from the *_test.cpp files of the package (and texts/), of view/
#                         and, when the Qt host is built, of view/qt_tests/ (the screenshot and read-back
#                         tests; screenshots go to the build's src/screenshots/), linking both libraries and
#                         TEST_USES; CTest runs it once per folder with tests, as tool_<key>, tool_<key>_view
#                         and tool_<key>_qt_tests (--tests_in, see src/testing/main/module_tests_main.cpp)
# Every library links the platform's contract (src_tools_platform_sdk). USES and VIEW_USES name kit targets,
# the platform's launch services (src_tools_platform_launch) and the geometry document contract the tools
# share (src_tools_geometry, src/tools/geometry/); the build graph refuses anything else
# (another tool, a module, another package). A folder testdata/ is passed to the tests as <KEY>_TESTDATA.
# The tool joins the product by one line in the tools extension (src/composition/talvaris_tools_extension.cpp);
# talvaris_finish_tools links every tool's view into the root.
include_guard(GLOBAL)

function(talvaris_tool key)
  cmake_parse_arguments(ARG "" "" "USES;VIEW_USES;TEST_USES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT TARGET app)
    message(FATAL_ERROR "talvaris_tool(${key}): the `app` target must exist first (src/CMakeLists.txt).")
  endif()
  if(NOT key MATCHES "^[a-z][a-z0-9_]*$" OR key MATCHES "^(platform|geometry)$")
    message(FATAL_ERROR "talvaris_tool(${key}): a tool's key is lower-case letters, digits and _, not `platform` or `geometry`.")
  endif()
  get_filename_component(folder ${dir} NAME)
  if(NOT folder STREQUAL key)
    message(FATAL_ERROR "talvaris_tool(${key}): the tool lives in src/tools/${key}/, not in ${folder}/.")
  endif()

  set(lib tool_${key})
  set(extra)
  if(IS_DIRECTORY ${dir}/texts)
    set(extra EXTRA_DIRS ${dir}/texts)
  endif()
  talvaris_area(${lib} DIR ${dir} ${extra} DEPS src_tools_platform_sdk ${ARG_USES} NO_TESTS)
  set(libraries ${lib})
  if(IS_DIRECTORY ${dir}/view)
    set(view tool_${key}_view)
    talvaris_area(${view} DIR ${dir}/view DEPS ${lib} src_tools_platform_sdk ${ARG_USES} ${ARG_VIEW_USES} NO_TESTS)
    list(APPEND libraries ${view})
  endif()
  foreach(target IN LISTS libraries)
    set_property(TARGET ${target} PROPERTY TALVARIS_TOOL ${key})
    target_link_libraries(app INTERFACE ${target})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TALVARIS_TOOLS ${key})

  # The test program, run once per folder with tests under that folder's name.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  set(runs)
  set(sources)
  file(GLOB package_tests CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/texts/*_test.cpp)
  if(package_tests)
    list(APPEND runs "${lib}%${folder}/,${folder}/texts/")
    list(APPEND sources ${package_tests})
  endif()
  if(view)
    file(GLOB view_tests CONFIGURE_DEPENDS ${dir}/view/*_test.cpp)
    if(view_tests)
      list(APPEND runs "${view}%${folder}/view/")
      list(APPEND sources ${view_tests})
    endif()
  endif()
  set(qt_tests)
  if(TARGET kit_qt AND IS_DIRECTORY ${dir}/view/qt_tests)
    file(GLOB qt_tests CONFIGURE_DEPENDS ${dir}/view/qt_tests/*_test.cpp)
    if(qt_tests)
      list(APPEND runs "tool_${key}_qt_tests%${folder}/view/qt_tests/")
      list(APPEND sources ${qt_tests})
    endif()
  endif()
  if(NOT sources)
    return()
  endif()
  _talvaris_module_mains()
  set(program tool_${key}_tests)
  add_executable(${program} ${sources} $<TARGET_OBJECTS:talvaris_module_tests_main>)
  talvaris_use_pch(${program} app test)
  target_compile_options(${program} PRIVATE ${TALVARIS_WARNINGS})
  target_link_libraries(${program} PRIVATE ${libraries} ${ARG_TEST_USES} GTest::gmock GTest::gtest)
  if(qt_tests)
    target_link_libraries(${program} PRIVATE src_app kit_qt kit_qt_testing)
    target_compile_definitions(${program} PRIVATE TALVARIS_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/src/screenshots")
  endif()
  if(IS_DIRECTORY ${dir}/testdata)
    string(TOUPPER "${key}_TESTDATA" testdata)
    target_compile_definitions(${program} PRIVATE ${testdata}="${dir}/testdata")
  endif()
  _talvaris_folder_runs(${program} "${runs}")
endfunction()

# Links every tool's libraries into `root` (the composition root, whose tools extension makes them).
function(talvaris_finish_tools)
  cmake_parse_arguments(ARG "" "ROOT" "" ${ARGN})
  get_property(tools GLOBAL PROPERTY TALVARIS_TOOLS)
  foreach(key IN LISTS tools)
    target_link_libraries(${ARG_ROOT} PUBLIC tool_${key})
    if(TARGET tool_${key}_view)
      target_link_libraries(${ARG_ROOT} PUBLIC tool_${key}_view)
    endif()
  endforeach()
endfunction()
