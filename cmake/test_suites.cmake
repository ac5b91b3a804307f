# A GoogleTest program registered with CTest one entry a test suite
# ("<program>.<Suite>", running --gtest_filter=<Suite>.*), not one a test: every
# entry starts a sanitized process, whose start cost more than most tests
# take, while a suite's tests share their fixtures' kind of setup. CTest still
# runs the suites of all programs side by side, and -R picks a suite or a
# program by name.
#
# The suites are listed by the program itself (--gtest_list_tests) once it is
# built, into a file CTest reads when it runs.
#
# A long suite may be run as several entries (vorpel_suite_parts): GoogleTest's
# sharding deals its tests out among them, so that CTest runs them side by
# side and no single long entry holds the run's end; every test still runs,
# in exactly one part.
#
# Included with the sources to define vorpel_test_suites(); run with -P (from
# the build step) to write the list.
# How many entries a suite runs as, from a list of "Suite=N" (1 when it is
# not listed).
function(vorpel_suite_part_count parts suite out)
  set(count 1)
  foreach(part IN LISTS parts)
    if(part MATCHES "^(.*)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
      set(count ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  # -D PROGRAM=... -D NAME=... -D OUT=... -D WORKDIR=... -D PARTS=Suite=N,...
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 "${PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKDIR}" OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 300)
  if(NOT result EQUAL 0)
    file(REMOVE "${OUT}")
    message(FATAL_ERROR "${PROGRAM} did not list its tests (${result}):\n${listing}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  string(REPLACE "," ";" parts "${PARTS}")
  set(text "")
  foreach(line IN LISTS lines)
    # A suite's line starts at the margin and ends with a dot (before any
    # comment naming its type parameter); its tests' lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      vorpel_suite_part_count("${parts}" "${suite}" count)
      # The leak checker does not follow the thread-local blocks of libraries
      # as they are loaded (intercept_tls_get_addr): it kept ranges of ones
      # already unloaded and crashed on them at exit. A block it no longer
      # scans can only add a leak report, never hide one.
      set(environment "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1")
      if(count GREATER 1)
        math(EXPR last "${count} - 1")
        foreach(k RANGE ${last})
          set(entry "${NAME}.${suite}.part${k}")
          string(APPEND text "add_test([=[${entry}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
            "set_tests_properties([=[${entry}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
            " ENVIRONMENT [=[${environment};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${k}]=])\n")
        endforeach()
      else()
        string(APPEND text "add_test([=[${NAME}.${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
          "set_tests_properties([=[${NAME}.${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
          " ENVIRONMENT [=[${environment}]=])\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${OUT}.new" "${text}")
  file(RENAME "${OUT}.new" "${OUT}")
  return()
endif()

set(VORPEL_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(vorpel_test_suites target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # Listed again whenever the program changes, or when the list is missing.
  add_custom_command(OUTPUT "${list_file}"
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "NAME=${target}" -D "OUT=${list_file}"
      -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}" -D "PARTS=$<JOIN:$<TARGET_PROPERTY:${target},VORPEL_SUITE_PARTS>,$<COMMA>>"
      -P "${VORPEL_TEST_SUITES_SCRIPT}"
    DEPENDS ${target} "${VORPEL_TEST_SUITES_SCRIPT}" VERBATIM)
  add_custom_target(${target}_suites ALL DEPENDS "${list_file}")
  # A program not built yet shows as one entry that fails, as a missing test
  # must not pass unseen.
  file(WRITE "${include_file}"
    "if(EXISTS [=[${list_file}]=])\n  include([=[${list_file}]=])\n"
    "else()\n  add_test([=[${target}_NOT_BUILT]=] [=[${target}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# vorpel_suite_costs(target SUITE SECONDS ...): the rough run time of a
# program's slow suites, so that CTest starts them among the first. On a fresh
# build it has no times of its own and runs the entries in order, and a long
# one started last leaves the other cores idle at the end.
# A suite run in parts (vorpel_suite_parts, called first) gives its cost to
# each part.
function(vorpel_suite_costs target)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  get_target_property(parts ${target} VORPEL_SUITE_PARTS)
  set(text "")
  while(ARGN)
    list(POP_FRONT ARGN suite seconds)
    vorpel_suite_part_count("${parts}" "${suite}" count)
    if(count GREATER 1)
      math(EXPR last "${count} - 1")
      foreach(k RANGE ${last})
        string(APPEND text "  set_tests_properties([=[${target}.${suite}.part${k}]=] PROPERTIES COST ${seconds})\n")
      endforeach()
    else()
      string(APPEND text "  set_tests_properties([=[${target}.${suite}]=] PROPERTIES COST ${seconds})\n")
    endif()
  endwhile()
  file(APPEND "${include_file}" "if(EXISTS [=[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]=])\n${text}endif()\n")
endfunction()

# vorpel_suite_parts(target SUITE N ...): runs each SUITE named as N entries
# "<target>.<SUITE>.part<k>", its tests dealt out among them (GoogleTest's
# sharding). For the suites whose length would otherwise hold up the end of
# a run on a machine of few cores; N no more than the suite's tests.
function(vorpel_suite_parts target)
  set(parts "")
  while(ARGN)
    list(POP_FRONT ARGN suite count)
    if(NOT count MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "vorpel_suite_parts(${target}): no count of parts for ${suite}")
    endif()
    list(APPEND parts "${suite}=${count}")
  endwhile()
  set_property(TARGET ${target} APPEND PROPERTY VORPEL_SUITE_PARTS ${parts})
endfunction()
