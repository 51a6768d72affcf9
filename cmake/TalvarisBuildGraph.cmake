# The build graph's rules, checked at the end of every configuration (so scripts/test and CI run them):
# no cycle between our targets, no forbidden link, no testing code in a production library. A broken
# rule stops the configuration with the targets that break it.
#
#   talvaris_check_build_graph_at_end()   # once, from src/CMakeLists.txt
#
# Rules in the tables are "on" (a violation fails) or "pending" (a violation is reported as a note, and a
# rule that already holds says so, so it can be switched on). A rule naming a target that does not exist
# yet is skipped. Links are followed transitively: "a must not link b" also forbids a -> c -> b.
include_guard(GLOBAL)

# The rule tables (a macro, so the check sees them from any folder).
macro(_talvaris_graph_rules)
  # state|from (regex)|to (regex)|why; PRODUCTION and TEST_ONLY stand for the two kinds of target.
  set(TALVARIS_FORBIDDEN_LINKS
      "on|^kit_|^src_|nothing in kit knows the application"
      "on|^kit_|^app$|nothing in kit knows the application"
      "on|^kit_qt$|^kit_ui_material$|the Qt binding does not know the material library"
      "on|^kit_media$|^kit_ui$|the media ports do not know the UI"
      "on|^kit_paint$|^kit_ui$|painting stands below the UI"
      "on|^kit_paint$|^kit_media$|painting stands below the media ports"
      "on|^kit_ui$|^kit_ui_material$|the UI core does not know the material library"
      "on|^kit_qt$|^kit_gallery$|the gallery is the demo program's, no library links it"
      "on|^kit_ui_material$|^kit_gallery$|the gallery is the demo program's, no library links it"
      "on|^app$|^kit_gallery$|the gallery is the demo program's, no library links it"
      "on|^talvaris$|^kit_gallery$|the gallery is the demo program's, no library links it"
      "on|PRODUCTION|TEST_ONLY|production code never links test-only code")

  # state|targets (regex)|why: such production libraries compile no source under a testing/ folder.
  set(TALVARIS_NO_TESTING_SOURCES
      "on|^src_|testing code is a test-only target"
      "on|^app$|testing code is a test-only target"
      "on|^kit_|testing code is a test-only target")
endmacro()

# A test-only target: a test executable (*_tests), a *_testing library, or one marked TALVARIS_TEST_ONLY.
function(_talvaris_graph_is_test_only node out)
  set(result OFF)
  if(node MATCHES "_tests?$|_testing$" OR _tg_test_only_${node})
    set(result ON)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The nodes a node reaches over one or more links (reads _tg_deps_<node>).
function(_talvaris_graph_reach node out)
  set(reached)
  set(work ${_tg_deps_${node}})
  while(work)
    list(POP_FRONT work next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND work ${_tg_deps_${next}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(_talvaris_graph_matches node pattern out)
  set(result OFF)
  if(pattern STREQUAL "PRODUCTION")
    _talvaris_graph_is_test_only(${node} test_only)
    if(NOT test_only)
      set(result ON)
    endif()
  elseif(pattern STREQUAL "TEST_ONLY")
    _talvaris_graph_is_test_only(${node} result)
  elseif(node MATCHES "${pattern}")
    set(result ON)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Checks the graph described by the caller's variables: for each name in <nodes>, _tg_deps_<name> (our
# targets it links), _tg_sources_<name> (its sources) and _tg_test_only_<name>. Sets <errors> to the
# broken "on" rules and <notes> to the pending ones, one line each.
function(talvaris_build_graph_check_nodes nodes errors notes)
  _talvaris_graph_rules()
  set(found_errors)
  set(found_notes)
  foreach(node IN LISTS nodes)
    _talvaris_graph_reach(${node} reach)
    set(_tg_reach_${node} ${reach})
  endforeach()

  set(on_cycle)
  foreach(node IN LISTS nodes)
    if(node IN_LIST _tg_reach_${node} AND NOT node IN_LIST on_cycle)
      set(members)
      foreach(other IN LISTS _tg_reach_${node})
        if(node IN_LIST _tg_reach_${other})
          list(APPEND members ${other})
        endif()
      endforeach()
      list(SORT members)
      list(APPEND on_cycle ${members})
      list(JOIN members " <-> " text)
      list(APPEND found_errors "cycle between ${text}")
    endif()
  endforeach()

  foreach(rule IN LISTS TALVARIS_FORBIDDEN_LINKS)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 state)
    list(GET parts 1 from)
    list(GET parts 2 to)
    list(GET parts 3 why)
    set(broken)
    set(applies OFF)
    foreach(node IN LISTS nodes)
      _talvaris_graph_matches(${node} "${from}" node_from)
      if(NOT node_from)
        continue()
      endif()
      foreach(target IN LISTS _tg_reach_${node})
        _talvaris_graph_matches(${target} "${to}" target_to)
        if(target_to)
          list(APPEND broken "${node} -> ${target}")
        endif()
      endforeach()
      set(applies ON)
    endforeach()
    if(NOT applies)
      continue()
    endif()
    list(JOIN broken ", " text)
    if(broken AND state STREQUAL "on")
      list(APPEND found_errors "forbidden link (${why}): ${text}")
    elseif(broken)
      list(APPEND found_notes "pending rule broken (${why}): ${text}")
    elseif(state STREQUAL "pending")
      list(APPEND found_notes "pending rule holds, switch it on: ${why} (${from} -> ${to})")
    endif()
  endforeach()

  foreach(rule IN LISTS TALVARIS_NO_TESTING_SOURCES)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 state)
    list(GET parts 1 pattern)
    list(GET parts 2 why)
    set(broken)
    foreach(node IN LISTS nodes)
      _talvaris_graph_is_test_only(${node} test_only)
      if(test_only OR NOT node MATCHES "${pattern}")
        continue()
      endif()
      foreach(source IN LISTS _tg_sources_${node})
        if(source MATCHES "(^|/)testing/")
          list(APPEND broken ${node})
          break()
        endif()
      endforeach()
    endforeach()
    list(JOIN broken ", " text)
    if(broken AND state STREQUAL "on")
      list(APPEND found_errors "testing sources in production libraries (${why}): ${text}")
    elseif(broken)
      list(APPEND found_notes "pending rule broken (${why}): testing sources in ${text}")
    endif()
  endforeach()

  set(${errors} ${found_errors} PARENT_SCOPE)
  set(${notes} ${found_notes} PARENT_SCOPE)
endfunction()

function(_talvaris_graph_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _talvaris_graph_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Reads our targets (those defined under the project's folder), then checks them.
function(talvaris_check_build_graph)
  _talvaris_graph_collect_targets(${PROJECT_SOURCE_DIR} nodes)
  set(checked)
  foreach(node IN LISTS nodes)
    get_target_property(type ${node} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    list(APPEND checked ${node})
  endforeach()
  foreach(node IN LISTS checked)
    get_target_property(type ${node} TYPE)
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${node} ${property})
      if(values)
        list(APPEND links ${values})
      endif()
    endforeach()
    set(deps)
    foreach(link IN LISTS links)
      # Links added from another folder come wrapped in ::@(directory) markers; LINK_ONLY is unwrapped.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST checked AND NOT link IN_LIST deps)
        list(APPEND deps ${link})
      endif()
    endforeach()
    set(_tg_deps_${node} ${deps})
    get_target_property(sources ${node} SOURCES)
    set(_tg_sources_${node})
    if(sources)
      set(_tg_sources_${node} ${sources})
    endif()
    get_target_property(test_only ${node} TALVARIS_TEST_ONLY)
    set(_tg_test_only_${node} ${test_only})
  endforeach()
  talvaris_build_graph_check_nodes("${checked}" errors notes)
  foreach(note IN LISTS notes)
    message(STATUS "Build graph: ${note}")
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Build graph rules broken:\n  ${text}")
  endif()
  list(LENGTH checked count)
  message(STATUS "Build graph: ${count} targets, no cycle, no forbidden link")
endfunction()

# Schedules the check for the end of the top-level folder, when every target exists.
macro(talvaris_check_build_graph_at_end)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL talvaris_check_build_graph)
endmacro()
