# The application's packages: one library per folder of src/, linked together into `app`.
#
#   talvaris_package(organizations DEPS src_identity src_platform kit_backend TEST_DEPS src_testing)
#
# makes the library `src_organizations` from the sources of src/organizations/ and of its `texts/` folder
# (its text table; no other subfolder, so a `testing/` folder never enters it), the test executable
# `src_organizations_tests` from their *_test.cpp files (registered with CTest), and links the library into
# `app`. A nested package names its path:
# `talvaris_package(shared/values ...)` gives `src_shared_values`. DEPS are what the package's
# own sources include (packages and kit areas); an include of anything else fails to link. TEST_ONLY
# marks a library for tests, kept out of `app` (the shared test world).
include_guard(GLOBAL)

function(talvaris_package path)
  cmake_parse_arguments(ARG "TEST_ONLY" "" "DEPS;TEST_DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${path}")
  set(target src_${name})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${path})
  set(extra)
  if(IS_DIRECTORY ${dir}/texts)
    set(extra EXTRA_DIRS ${dir}/texts)
  endif()
  talvaris_area(${target} DIR ${dir} ${extra} DEPS ${ARG_DEPS} TEST_DEPS ${ARG_TEST_DEPS})
  if(ARG_TEST_ONLY)
    set_property(TARGET ${target} PROPERTY TALVARIS_TEST_ONLY ON)
  else()
    if(NOT TARGET app)
      message(FATAL_ERROR "talvaris_package(${path}): the `app` target must exist first (src/CMakeLists.txt).")
    endif()
    target_link_libraries(app INTERFACE ${target})
  endif()
endfunction()
