# A module of the product: one folder src/modules/<name>/ whose CMakeLists.txt is one call
#
#   talvaris_module(devices DEPENDS customers
#     USES src_core src_organizations src_platform kit_async kit_state
#     UI_USES src_shared_controls kit_ui kit_ui_material
#     TEST_USES src_testing kit_backend_testing kit_ui_testing)
#
# makes one library per layer folder present, each from that folder's sources (not recursive):
#   module_<name>_model    model/    values with typed ids                 links USES
#   module_<name>_texts    texts/    the module's text table               links model, USES
#   module_<name>_data     data/     ports, backend adapters, row readers  links texts, model, USES
#   module_<name>_logic    logic/    controllers, providers, rules         links data, texts, model, USES
#   module_<name>_ui       ui/       screens and dialogs                   links logic ..., USES, UI_USES
#   module_<name>_testing  testing/  fakes and fixtures (test-only)        links every layer above
#   module_<name>          <name>_module.cpp, the module's entry (and the     links every layer, UI_USES
#                          root-scope bindings beside it)
# and one test program module_<name>_tests from the *_test.cpp files of every layer folder and of the
# entry's folder, linking every layer (and the entry, when it has tests), the module's testing target and
# TEST_USES. CTest runs it once per layer with tests, as module_<name>_<layer> (the tests whose file lies
# in that folder), and, where there are such tests, once as module_<name> (the rest: the entry's tests and
# suites from shared headers). When the Qt host is built the program also holds ui/qt_tests/, run as
# module_<name>_qt_tests (screenshots go to the build's src/screenshots/).
# With shared libraries each layer also gets a link check, module_<name>_<layer>_link_test: an empty
# program linking the layer alone, whose linker reports any symbol the layer uses from a library it does
# not link (the test program links them all, and mold does not check a shared library's symbols).
#
# DEPENDS lists the modules this one uses; each layer links the same layer of every dependency and the
# layers below it (data the data and model, ..., ui the ui and below), and nothing else of another module:
# using an undeclared module fails to link, and the build graph check names the edge. src/CMakeLists.txt
# adds every folder of src/modules/ with a CMakeLists.txt, in any order: the dependencies are linked once
# every module exists (talvaris_finish_modules). A dependency that is still a plain package
# (`src_modules_<dep>`, not yet moved into this layout) is linked whole by every layer.
# USES names base packages and kit targets (never a module's target); UI_USES those only the ui layer
# and the entry may use (controls, dialogs, navigation, kit_ui, ...).
include_guard(GLOBAL)

set(TALVARIS_MODULE_LAYERS model texts data logic ui)

# Whether the modules' production layers and entries compile as one library (talvaris_modules_merged),
# each layer target an interface over it: a module's layers are small, so one library per layer leaves
# most unity batches short, and every batch pays for parsing the same headers. The release preset merges;
# the test builds keep a library per layer, so the link check still sees each layer on its own.
option(TALVARIS_MERGE_MODULES "Compile the modules' layers as one library (fewer, fuller unity batches)" OFF)
set(TALVARIS_MODULES_MERGED)
if(TALVARIS_MERGE_MODULES)
  set(TALVARIS_MODULES_MERGED MERGE_INTO talvaris_modules_merged)
endif()

# The layers of module `dep` that layer `layer` of a dependent links (empty when `dep` lacks them).
function(_talvaris_module_dependency_layers dep layer out)
  set(found)
  if(TARGET module_${dep})
    get_target_property(layers module_${dep} TALVARIS_MODULE_LAYERS)
    list(FIND TALVARIS_MODULE_LAYERS ${layer} up_to)
    foreach(candidate IN LISTS TALVARIS_MODULE_LAYERS)
      list(FIND TALVARIS_MODULE_LAYERS ${candidate} index)
      if(index LESS_EQUAL up_to AND candidate IN_LIST layers)
        list(APPEND found module_${dep}_${candidate})
      endif()
    endforeach()
  elseif(TARGET src_modules_${dep})
    set(found src_modules_${dep})
  else()
    message(FATAL_ERROR "talvaris_module: the module `${dep}` does not exist.")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The mains the modules' programs share, compiled once.
function(_talvaris_module_mains)
  if(TARGET talvaris_module_tests_main)
    return()
  endif()
  set(main_dir ${PROJECT_SOURCE_DIR}/src/testing/main)
  add_library(talvaris_module_tests_main OBJECT ${main_dir}/module_tests_main.cpp)
  target_link_libraries(talvaris_module_tests_main PRIVATE GTest::gmock GTest::gtest)
  add_library(talvaris_link_check_main OBJECT ${main_dir}/link_check_main.cpp)
  foreach(main talvaris_module_tests_main talvaris_link_check_main)
    set_property(TARGET ${main} PROPERTY TALVARIS_TEST_ONLY ON)
    target_compile_options(${main} PRIVATE ${TALVARIS_WARNINGS})
  endforeach()
endfunction()

# Adds the CTest runs of a test program over folders: each of `runs` is <name>%<folder>/ (the tests whose
# file lies in that folder) or <name>%- (the tests in none of the others). Without such a rest, each run
# also passes every folder (--tests_all_in), and fails when a test of the program lies in none.
function(_talvaris_folder_runs program runs)
  set(folders)
  set(rest)
  foreach(run IN LISTS runs)
    string(REPLACE "%" ";" run "${run}")
    list(GET run 0 run_name)
    list(GET run 1 run_folder)
    if(run_folder STREQUAL "-")
      set(rest ${run_name})
    else()
      list(APPEND folders ${run_folder})
    endif()
  endforeach()
  list(JOIN folders "," joined)
  set(everywhere --tests_all_in=${joined})
  if(rest)
    add_test(NAME ${rest} COMMAND ${program} --gtest_brief=1 --tests_outside=${joined})
    set(everywhere)
  endif()
  foreach(run IN LISTS runs)
    string(REPLACE "%" ";" run "${run}")
    list(GET run 0 run_name)
    list(GET run 1 run_folder)
    if(NOT run_folder STREQUAL "-")
      add_test(NAME ${run_name} COMMAND ${program} --gtest_brief=1 --tests_in=${run_folder} ${everywhere})
    endif()
  endforeach()
  # Once: a run whose folders leave some of the program's tests out fails, naming them.
  list(LENGTH folders count)
  get_property(checked GLOBAL PROPERTY TALVARIS_FOLDER_RUNS_CHECKED)
  if(NOT checked AND count GREATER 1)
    set_property(GLOBAL PROPERTY TALVARIS_FOLDER_RUNS_CHECKED ON)
    list(GET folders 0 first)
    add_test(NAME talvaris_test_runs_cover_their_program
             COMMAND ${program} --gtest_brief=1 --tests_in=${first} --tests_all_in=${first})
    set_tests_properties(talvaris_test_runs_cover_their_program PROPERTIES
                         PASS_REGULAR_EXPRESSION "tests lie in none of the folders of the program's runs")
  endif()
endfunction()

# The link check of `library` (see above). mold leaves symbols a shared library needs unchecked; lld (or
# GNU ld) reports them.
function(_talvaris_link_check library)
  get_target_property(type ${library} TYPE)
  if(NOT TALVARIS_LIBRARY_KIND STREQUAL "SHARED" OR NOT type STREQUAL "SHARED_LIBRARY")
    return()
  endif()
  find_program(TALVARIS_LLD ld.lld)
  set(check ${library}_link_test)
  add_executable(${check} $<TARGET_OBJECTS:talvaris_link_check_main>)
  target_link_libraries(${check} PRIVATE ${library})
  if(TALVARIS_LLD)
    target_link_options(${check} PRIVATE -fuse-ld=lld)
  else()
    target_link_options(${check} PRIVATE -fuse-ld=bfd)
  endif()
  set_property(TARGET ${check} PROPERTY TALVARIS_TEST_ONLY ON)
endfunction()

function(talvaris_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;USES;UI_USES;TEST_USES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT TARGET app)
    message(FATAL_ERROR "talvaris_module(${name}): the `app` target must exist first (src/CMakeLists.txt).")
  endif()
  foreach(used IN LISTS ARG_USES ARG_UI_USES)
    if(used MATCHES "^module_|^src_modules_")
      message(FATAL_ERROR "talvaris_module(${name}): `${used}` is a module; name it in DEPENDS.")
    endif()
  endforeach()

  _talvaris_module_mains()
  set(present)
  set(below)
  set(test_sources)
  set(tested_layers)
  foreach(layer IN LISTS TALVARIS_MODULE_LAYERS)
    if(NOT IS_DIRECTORY ${dir}/${layer})
      continue()
    endif()
    set(target module_${name}_${layer})
    set(deps ${below} ${ARG_USES})
    if(layer STREQUAL "ui")
      list(APPEND deps ${ARG_UI_USES})
    endif()
    list(REMOVE_DUPLICATES deps)
    talvaris_area(${target} DIR ${dir}/${layer} DEPS ${deps} ${TALVARIS_MODULES_MERGED} NO_TESTS)
    set_property(TARGET ${target} PROPERTY TALVARIS_MODULE ${name})
    set_property(TARGET ${target} PROPERTY TALVARIS_MODULE_LAYER ${layer})
    target_link_libraries(app INTERFACE ${target})
    _talvaris_link_check(${target})
    list(APPEND present ${layer})
    list(APPEND below ${target})
    file(GLOB layer_tests CONFIGURE_DEPENDS ${dir}/${layer}/*_test.cpp)
    if(layer_tests)
      list(APPEND test_sources ${layer_tests})
      list(APPEND tested_layers ${layer})
    endif()
  endforeach()

  # The test-only fakes and fixtures, over every layer.
  set(testing)
  if(IS_DIRECTORY ${dir}/testing)
    set(testing module_${name}_testing)
    talvaris_area(${testing} DIR ${dir}/testing DEPS ${below} ${ARG_TEST_USES})
    set_property(TARGET ${testing} PROPERTY TALVARIS_TEST_ONLY ON)
    set_property(TARGET ${testing} PROPERTY TALVARIS_MODULE ${name})
  endif()

  # The entry: <name>_module.cpp beside the layer folders.
  set(entry module_${name})
  file(GLOB entry_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER entry_sources EXCLUDE REGEX "_test\\.cpp$")
  set(entry_deps ${below} src_module_entry ${ARG_USES} ${ARG_UI_USES})
  list(REMOVE_DUPLICATES entry_deps)
  if(entry_sources AND TALVARIS_MERGE_MODULES)
    talvaris_merge(${entry} talvaris_modules_merged ${entry_sources})
    target_link_libraries(${entry} INTERFACE ${entry_deps})
  elseif(entry_sources)
    add_library(${entry} ${TALVARIS_LIBRARY_KIND} ${entry_sources})
    talvaris_use_pch(${entry} app library)
    target_compile_options(${entry} PRIVATE ${TALVARIS_WARNINGS})
    target_include_directories(${entry} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${entry} PUBLIC ${entry_deps})
  else()
    add_library(${entry} INTERFACE)
    target_link_libraries(${entry} INTERFACE ${entry_deps})
  endif()
  set_property(TARGET ${entry} PROPERTY TALVARIS_SOURCE_DIRS ${dir})
  set_property(TARGET ${entry} PROPERTY TALVARIS_MODULE ${name})
  set_property(TARGET ${entry} PROPERTY TALVARIS_MODULE_LAYER entry)
  set_property(TARGET ${entry} PROPERTY TALVARIS_MODULE_LAYERS ${present})
  set_property(TARGET ${entry} PROPERTY TALVARIS_MODULE_DEPENDS ${ARG_DEPENDS})
  target_link_libraries(app INTERFACE ${entry})
  set_property(GLOBAL APPEND PROPERTY TALVARIS_MODULES ${name})

  # One test program: the layers' tests, those of the entry and of the bindings beside it and, when the
  # Qt host is built, the screenshots of ui/qt_tests/. Its units mix the layers' test files, so the
  # module's tests share their batches.
  file(GLOB entry_tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  list(APPEND test_sources ${entry_tests})
  set(qt_tests)
  if(TARGET kit_qt AND IS_DIRECTORY ${dir}/ui/qt_tests)
    file(GLOB qt_tests CONFIGURE_DEPENDS ${dir}/ui/qt_tests/*_test.cpp)
  endif()
  if(test_sources OR qt_tests)
    set(program ${entry}_tests)
    add_executable(${program} ${test_sources} ${qt_tests} $<TARGET_OBJECTS:talvaris_module_tests_main>)
    talvaris_use_pch(${program} app test)
    target_compile_options(${program} PRIVATE ${TALVARIS_WARNINGS})
    # The entry only when it has tests of its own: it may use other modules' entries, which only the
    # root links.
    set(tested ${below})
    if(entry_tests)
      set(tested ${entry})
    endif()
    target_link_libraries(${program} PRIVATE ${tested} ${testing} ${ARG_TEST_USES} GTest::gmock GTest::gtest)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    set(runs)
    foreach(layer IN LISTS tested_layers)
      list(APPEND runs module_${name}_${layer}%${folder}/${layer}/)
    endforeach()
    # The screenshots (their tests make the suite's QApplication, offscreen unless QT_QPA_PLATFORM says
    # otherwise) go to the build's src/screenshots/.
    if(qt_tests)
      target_link_libraries(${program} PRIVATE src_app kit_qt kit_qt_testing)
      target_compile_definitions(${program} PRIVATE TALVARIS_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/src/screenshots")
      list(APPEND runs module_${name}_qt_tests%${folder}/ui/qt_tests/)
    endif()
    # The rest, module_<name>, only where there are such tests: the entry's, and those of a suite written
    # elsewhere (a shared header) that a test file instantiates. Without it every run also checks that
    # each test of the program lies in one of the runs' folders, so that none goes unrun.
    set(rest ${entry_tests})
    foreach(source IN LISTS test_sources)
      if(NOT rest)
        file(STRINGS ${source} rest REGEX "INSTANTIATE_(TYPED_)?TEST_SUITE_P" LIMIT_COUNT 1)
      endif()
    endforeach()
    if(rest)
      list(APPEND runs ${entry}%-)
    endif()
    _talvaris_folder_runs(${program} "${runs}")
  endif()
endfunction()

# Links each module's layers to the same layers of its DEPENDS, once every module exists, and every
# module's entry into `root` (the composition root, the one package that lists the entries).
function(talvaris_finish_modules)
  cmake_parse_arguments(ARG "" "ROOT" "" ${ARGN})
  get_property(modules GLOBAL PROPERTY TALVARIS_MODULES)
  foreach(name IN LISTS modules)
    get_target_property(depends module_${name} TALVARIS_MODULE_DEPENDS)
    get_target_property(layers module_${name} TALVARIS_MODULE_LAYERS)
    if(NOT depends)
      set(depends)
    endif()
    if(NOT layers)
      set(layers)
    endif()
    foreach(dep IN LISTS depends)
      if(dep STREQUAL name)
        message(FATAL_ERROR "talvaris_module(${name}): a module does not depend on itself.")
      endif()
      foreach(target IN ITEMS ${layers} entry)
        set(layer ${target})
        set(node module_${name}_${target})
        if(target STREQUAL "entry")
          set(layer ui)
          set(node module_${name})
        endif()
        _talvaris_module_dependency_layers(${dep} ${layer} dep_layers)
        if(NOT dep_layers)
          continue()
        endif()
        get_target_property(type ${node} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
          target_link_libraries(${node} INTERFACE ${dep_layers})
        else()
          target_link_libraries(${node} PUBLIC ${dep_layers})
        endif()
      endforeach()
    endforeach()
    if(ARG_ROOT)
      target_link_libraries(${ARG_ROOT} PUBLIC module_${name})
    endif()
  endforeach()
  if(TALVARIS_MERGE_MODULES)
    talvaris_finish_merge(talvaris_modules_merged)
  endif()
endfunction()
