# vorpel_window_test(<name> <script> LOADED <seconds> [ARGS <argument>...])
# vorpel_window_test(<name> <script> SUBJECTS <subject> <seconds> [<subject> <seconds>...]
#                    [ARGS <argument>...])
#
# A real-window test: <script>, a bash script of the calling folder that
# sources platform/tests/wnd/xvfb_session.sh, registered with CTest (run with
# the ARGS; skipped, status 77, without Xvfb or xdotool; labelled "window").
#
# LOADED is the entry's time, rounded up, on a machine with a CPU hog on every
# core (`stress-ng --cpu 0` beside `ctest -R <name>`). A script that would take
# more than about a minute on an idle machine is split into subjects: shell
# functions subject_<subject> sharing the script's helpers, which the script
# runs with `subjects` at its end. SUBJECTS then lists every one of them with
# its loaded time, and each is an entry of its own, <name>.<subject>, which
# CTest runs beside the others. The build stops when the list and the
# script's functions differ, so that no subject goes unrun.
#
#   vorpel_window_test(typing_window_test typing_window_test.sh LOADED 100 ARGS ${VORPEL_STAGE})
#
# replaces an add_test of `bash <script> <arguments>` and its properties. The
# times given in the tree are the most seen of two kinds of run: four window
# entries at once beside other builds and tests (a load of 20 to 35 on 8
# cores), and one entry at a time beside `stress-ng --cpu 0` on a machine
# that other work kept at a load of about 20.
#
# Every entry's time limit follows one rule, kept here alone: five times its
# loaded time, and never less than the room for two waits that each use the
# whole patience (one that gives up and the program's end after it) and the
# closing minute. The script is told the limit (VORPEL_WINDOW_LIMIT) and the
# patience of each wait (VORPEL_WINDOW_PATIENCE): its waits share the limit
# and stop a minute before it, so that a program that hangs is reported by
# the script with its state, never killed by CTest with nothing said. The
# loaded time is also the entry's cost, so that CTest starts the long ones
# first.
set(VORPEL_WINDOW_PATIENCE 180)
function(vorpel_window_test name script)
  cmake_parse_arguments(ARG "" "LOADED" "SUBJECTS;ARGS" ${ARGN})
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "vorpel_window_test(${name}): no script ${path}")
  endif()
  if(DEFINED ARG_LOADED AND DEFINED ARG_SUBJECTS OR NOT DEFINED ARG_LOADED AND NOT DEFINED ARG_SUBJECTS)
    message(FATAL_ERROR "vorpel_window_test(${name}): give either LOADED or SUBJECTS")
  endif()
  # The script's subjects, as its functions name them.
  file(STRINGS ${path} defined REGEX "^subject_[A-Za-z0-9_]+\\(\\)")
  list(TRANSFORM defined REPLACE "^subject_([A-Za-z0-9_]+)\\(\\).*" "\\1")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  set(entries "")
  if(DEFINED ARG_LOADED)
    if(defined)
      message(FATAL_ERROR "vorpel_window_test(${name}): ${script} has subjects (${defined}); list them with SUBJECTS")
    endif()
    list(APPEND entries ${name} - ${ARG_LOADED})
  else()
    set(listed "")
    while(ARG_SUBJECTS)
      list(POP_FRONT ARG_SUBJECTS subject seconds)
      if(NOT seconds MATCHES "^[0-9]+$")
        message(FATAL_ERROR "vorpel_window_test(${name}): no loaded time for the subject ${subject}")
      endif()
      list(APPEND listed ${subject})
      list(APPEND entries ${name}.${subject} ${subject} ${seconds})
    endwhile()
    set(a ${listed})
    set(b ${defined})
    list(SORT a)
    list(SORT b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "vorpel_window_test(${name}): the subjects listed (${listed}) are not those of ${script} (${defined})")
    endif()
  endif()
  while(entries)
    list(POP_FRONT entries entry subject seconds)
    math(EXPR limit "5 * ${seconds}")
    math(EXPR least "2 * ${VORPEL_WINDOW_PATIENCE} + 60")
    if(limit LESS least)
      set(limit ${least})
    endif()
    set(environment VORPEL_WINDOW_LIMIT=${limit} VORPEL_WINDOW_PATIENCE=${VORPEL_WINDOW_PATIENCE})
    if(NOT subject STREQUAL "-")
      list(APPEND environment VORPEL_WINDOW_SUBJECT=${subject})
    endif()
    add_test(NAME ${entry} COMMAND bash ${path} ${ARG_ARGS})
    set_tests_properties(${entry} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${limit} COST ${seconds} LABELS window
      ENVIRONMENT "${environment}")
  endwhile()
endfunction()
