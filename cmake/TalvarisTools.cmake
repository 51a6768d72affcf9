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
#   tool_<key>_tests, tool_<key>_view_tests   their *_test.cpp files (CTest), linking TEST_USES
#   tool_<key>_qt_tests   view/qt_tests/, the screenshot and read-back tests (when the Qt host is built;
#                         screenshots go to the build's src/screenshots/)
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
  talvaris_area(${lib} DIR ${dir} ${extra} DEPS src_tools_platform_sdk ${ARG_USES} TEST_DEPS ${ARG_TEST_USES})
  set(libraries ${lib})
  if(IS_DIRECTORY ${dir}/view)
    set(view tool_${key}_view)
    talvaris_area(${view} DIR ${dir}/view DEPS ${lib} src_tools_platform_sdk ${ARG_USES} ${ARG_VIEW_USES}
                  TEST_DEPS ${ARG_TEST_USES})
    list(APPEND libraries ${view})
  endif()
  foreach(target IN LISTS libraries)
    set_property(TARGET ${target} PROPERTY TALVARIS_TOOL ${key})
    target_link_libraries(app INTERFACE ${target})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TALVARIS_TOOLS ${key})

  string(TOUPPER "${key}_TESTDATA" testdata)
  if(IS_DIRECTORY ${dir}/testdata)
    foreach(target IN LISTS libraries)
      if(TARGET ${target}_tests)
        target_compile_definitions(${target}_tests PRIVATE ${testdata}="${dir}/testdata")
      endif()
    endforeach()
  endif()

  if(TARGET kit_qt AND IS_DIRECTORY ${dir}/view/qt_tests)
    file(GLOB qt_tests CONFIGURE_DEPENDS ${dir}/view/qt_tests/*_test.cpp)
    set(qt_target tool_${key}_qt_tests)
    add_executable(${qt_target} ${qt_tests})
    talvaris_use_pch(${qt_target} app test)
    target_compile_options(${qt_target} PRIVATE ${TALVARIS_WARNINGS})
    target_link_libraries(${qt_target} PRIVATE ${libraries} ${ARG_TEST_USES} src_app kit_qt kit_qt_testing
                          GTest::gmock GTest::gtest_main)
    target_compile_definitions(${qt_target} PRIVATE TALVARIS_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/src/screenshots")
    if(IS_DIRECTORY ${dir}/testdata)
      target_compile_definitions(${qt_target} PRIVATE ${testdata}="${dir}/testdata")
    endif()
    add_test(NAME ${qt_target} COMMAND ${qt_target} --gtest_brief=1)
  endif()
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
