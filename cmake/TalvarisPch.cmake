# Precompiled headers for builds without the compile cache (a cold build): the standard library, the kit
# headers nearly every unit includes and, for tests, GoogleTest are parsed once per build instead of once per
# unit. Each target reuses one of a few shared headers (REUSE_FROM), one per kind of code and per code model,
# since clang refuses a header built position-independent in a unit that is not, and the other way round.
#
#   TALVARIS_PCH=auto (default): on for unity builds when no compile cache is in use (ccache absent or
#   CCACHE_DISABLE set when configuring); ON or OFF forces it.
#
# With the cache the headers stay off: a precompiled header holds the absolute paths of its checkout, so the
# cache could not share any unit built over it between checkouts, and a shared cache is what makes warm
# builds fast. The non-unity debug build keeps them off too, so a missing include still fails there.
include_guard(GLOBAL)

set(TALVARIS_PCH auto CACHE STRING "Precompiled headers: auto (unity builds without a compile cache), ON or OFF")
set_property(CACHE TALVARIS_PCH PROPERTY STRINGS auto ON OFF)

if(TALVARIS_PCH STREQUAL "auto")
  set(TALVARIS_PCH_ENABLED OFF)
  if(CMAKE_UNITY_BUILD AND (NOT CCACHE_PROGRAM OR "$ENV{CCACHE_DISABLE}"))
    set(TALVARIS_PCH_ENABLED ON)
  endif()
else()
  set(TALVARIS_PCH_ENABLED ${TALVARIS_PCH})
endif()

# What the units of most targets include (counted over the sources); nothing here runs code at load or
# defines a variable, so a unit that does not use a header compiles to the same objects with it.
set(TALVARIS_PCH_STD
    <algorithm> <array> <chrono> <cstddef> <cstdint> <deque> <exception> <functional> <limits> <map> <memory>
    <optional> <set> <span> <string> <string_view> <utility> <variant> <vector>)
set(TALVARIS_PCH_KIT
    kit/core/errors.h kit/async/future.h kit/async/helpers.h kit/json/json.h kit/state/provider.h
    kit/backend/client.h kit/ui/basic_layout.h kit/ui/text.h kit/ui/flex.h kit/ui/consumer.h
    kit/ui/material/buttons.h kit/ui/material/theme.h)
set(TALVARIS_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# talvaris_use_pch(<target> <kit|app> <library|test>): registers the target; the header is chosen once every
# target and link exists (talvaris_finish_pch), when its code model is known.
function(talvaris_use_pch target family kind)
  if(TALVARIS_PCH_ENABLED)
    set_property(GLOBAL APPEND PROPERTY TALVARIS_PCH_TARGETS "${target}%${family}%${kind}")
  endif()
endfunction()

# Whether a target links Qt (whose targets ask for -fPIC) directly or through our targets.
function(_talvaris_pch_links_qt target out)
  get_property(known GLOBAL PROPERTY _talvaris_pch_qt_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _talvaris_pch_qt_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY _talvaris_pch_qt_${target} OFF)
  set(result OFF)
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported)
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item MATCHES "^Qt6?::")
        set(result ON)
        break()
      endif()
      if(item AND TARGET ${item})
        _talvaris_pch_links_qt(${item} linked)
        if(linked)
          set(result ON)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY _talvaris_pch_qt_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The shared header of one kind: an object library over an empty unit, compiled like our targets.
function(_talvaris_pch_host family kind pic out)
  set(host talvaris_pch_${family}_${kind}_${pic})
  if(NOT TARGET ${host})
    set(anchor ${PROJECT_BINARY_DIR}/talvaris_pch_anchor.cpp)
    if(NOT EXISTS ${anchor})
      file(WRITE ${anchor} "// The unit the shared precompiled headers are built for.\n")
    endif()
    add_library(${host} OBJECT ${anchor})
    set_target_properties(${host} PROPERTIES UNITY_BUILD OFF TALVARIS_TEST_ONLY ON)
    if(pic STREQUAL "pic")
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${host} PRIVATE ${TALVARIS_WARNINGS})
    set(headers ${TALVARIS_PCH_STD})
    if(family STREQUAL "app")
      list(APPEND headers ${TALVARIS_PCH_KIT})
    endif()
    if(kind STREQUAL "test")
      list(APPEND headers ${TALVARIS_PCH_TEST})
      target_link_libraries(${host} PRIVATE GTest::gmock GTest::gtest)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# Gives every registered target its shared header; once, after every target and link exists.
function(talvaris_finish_pch)
  if(NOT TALVARIS_PCH_ENABLED)
    return()
  endif()
  get_property(entries GLOBAL PROPERTY TALVARIS_PCH_TARGETS)
  foreach(entry IN LISTS entries)
    string(REPLACE "%" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 family)
    list(GET fields 2 kind)
    get_target_property(type ${target} TYPE)
    get_target_property(pic_property ${target} POSITION_INDEPENDENT_CODE)
    set(pic pie)
    if(type MATCHES "^(SHARED|MODULE)_LIBRARY$" OR pic_property)
      set(pic pic)
    else()
      _talvaris_pch_links_qt(${target} links_qt)
      if(links_qt)
        set(pic pic)
      endif()
    endif()
    _talvaris_pch_host(${family} ${kind} ${pic} host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
