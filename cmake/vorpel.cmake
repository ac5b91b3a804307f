# Helpers that declare the system's deliverables and stage them under build/stage,
# laid out as the installed system.

# vorpel_library(<target> <stage subfolder> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir])
# A library deliverable: <target>.so without the lib prefix, hidden symbols,
# the shared utility library compiled in and libplatform.so bound dynamically.
# OUTPUT_DIRECTORY places it outside the stage (test libraries, which are
# declared with vorpel_test_library).
function(vorpel_library target subdir)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set(out ${VORPEL_STAGE}/${subdir})
  if(ARG_OUTPUT_DIRECTORY)
    set(out ${ARG_OUTPUT_DIRECTORY})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${out})
  vorpel_rpath(${target} ${out})
  target_link_libraries(${target} PRIVATE common platform ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# vorpel_program(<target> <stage subfolder> SOURCES ...)
function(vorpel_program target subdir)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VORPEL_STAGE}/${subdir})
  vorpel_rpath(${target} ${VORPEL_STAGE}/${subdir})
  target_link_libraries(${target} PRIVATE common platform ${ARG_LIBS})
endfunction()

# vorpel_generated_headers(<target> <header>...): headers that a build step of
# this folder makes for <target>'s sources, made before they compile. Each is
# made by a target of its own, which waits only for what its step depends on:
# listed among the target's sources it would also wait for every library the
# target links (the tutor's libraries link one another, so the whole tutor's
# compile waited for each of their headers in turn).
function(vorpel_generated_headers target)
  add_custom_target(${target}_headers DEPENDS ${ARGN})
  add_dependencies(${target} ${target}_headers)
endfunction()

# vorpel_staged_beside(<target> <file>...): files a deliverable reads at run
# time (its data, a library it loads), made by other steps: staged whenever it
# is built, as dependencies of its link. Its compile does not wait for them
# (add_dependencies would hold it back until the tools that make them were
# built and run).
function(vorpel_staged_beside target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARGN})
endfunction()

# The RPATH finds build/stage/lib/libplatform.so relative to the file's folder, so
# the stage tree can be moved as a whole.
function(vorpel_rpath target dir)
  file(RELATIVE_PATH rel ${dir} ${VORPEL_STAGE}/lib)
  if(rel STREQUAL "")
    set(rel ".")
  endif()
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${rel}")
endfunction()

# What only the tests use: the test programs, the programs and libraries they
# run or load, the demos the window tests work, and the tools only tests and
# their maintainers run. One rule for all of them, kept here: each is declared
# with vorpel_test, vorpel_test_program or vorpel_test_library (or, declared
# otherwise, marked with vorpel_test_only), and is built with everything else
# only in the test build (VORPEL_BUILD_TESTS); the run build builds it only
# when asked for by name. CTest's entries exist only in the test build, which
# alone enables testing (the top CMakeLists.txt), whatever declares them.
# vorpel_check_test_only refuses, when the build is configured, a target of a
# tests folder or a demo declared outside these functions; the test
# run_build_links_no_tests reads the run build's default target for anything
# under a tests folder or named a demo.
# A program only the tests run is linked at a fixed address: as a
# position-independent program a sanitized test program's instrumented globals
# and tables cost half a million relocations, written at every start, a fifth
# of what an entry spends before its first test (CTest starts a program once a
# suite). The programs that ship stay position-independent.
function(vorpel_test_only)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES VORPEL_TEST_ONLY ON)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -no-pie)
    endif()
    if(NOT VORPEL_BUILD_TESTS)
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()

# vorpel_test_program(<target> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir]): a
# program the tests run (a helper, a peer process, a window demo), in
# build/tests or OUTPUT_DIRECTORY, finding libplatform.so as the deliverables do.
function(vorpel_test_program target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  vorpel_rpath(${target} ${ARG_OUTPUT_DIRECTORY})
  if(ARG_LIBS)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  endif()
  vorpel_test_only(${target})
endfunction()

# vorpel_test_library(<target> SOURCES ... [LIBS ...] OUTPUT_DIRECTORY dir): a
# library the tests load, built as a deliverable is but placed outside the stage.
function(vorpel_test_library target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    message(FATAL_ERROR "vorpel_test_library(${target}): no OUTPUT_DIRECTORY (a test library stays outside the stage)")
  endif()
  vorpel_library(${target} "" SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  vorpel_test_only(${target})
endfunction()

# vorpel_tree_targets(DIR OUT): the targets declared in DIR and every folder
# below it.
function(vorpel_tree_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vorpel_tree_targets(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target is declared: a target declared in a tests folder,
# or named a demo, that the rule above does not cover would be built by the
# run build, so the configuration stops and names it.
function(vorpel_check_test_only)
  vorpel_tree_targets(${PROJECT_SOURCE_DIR} targets)
  set(stray "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(test_only ${target} VORPEL_TEST_ONLY)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source_dir})
    if(NOT test_only AND ("/${relative}/" MATCHES "/tests/" OR target MATCHES "demo"))
      list(APPEND stray "${target} (${relative})")
    endif()
  endforeach()
  if(stray)
    list(JOIN stray "\n  " stray)
    message(FATAL_ERROR "Declared outside vorpel_test, vorpel_test_program and vorpel_test_library, "
      "so the run build would build them:\n  ${stray}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/test_suites.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/window_tests.cmake)

# vorpel_test_flags(<target>): how a test program's own sources are compiled.
# They are the tests' bodies and fixtures, not the code under test, which keeps
# the build's level: they are not optimized. Their work is in the code they
# call, so the sweeps run as fast as at -Og, and a batch of tests with large
# tables of cases compiles in a fifth to a third less time.
function(vorpel_test_flags target)
  set_target_properties(${target} PROPERTIES VORPEL_TEST_FLAGS ON)
  target_compile_definitions(${target} PRIVATE VORPEL_STAGE_DIR="${VORPEL_STAGE}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # Every test program and the shared precompiled header are compiled with
  # -pthread, which some libraries' flags bring in (cairo's): the header is
  # reused only by sources compiled with the same macros.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0> -pthread)
  # The test bodies' own locals are not checked for use after their scope
  # ends: that check poisons and unpoisons every local whose address is taken
  # (each assertion's operands) and costs a sixth of a test source's compile.
  # Out-of-bounds and use-after-free checks stay on, and the code under test
  # keeps every check.
  # Nor are the test bodies' own pointer uses checked for null and alignment:
  # unoptimized, every member access and dereference gets both checks, two
  # fifths of a test source's compile, while a null dereference there still
  # stops the program with AddressSanitizer's report and its stack, and the
  # tests read no data through misaligned pointers of their own. The rest of
  # UBSan stays on for them.
  if(VORPEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize-address-use-after-scope -fno-sanitize=alignment,null)
  endif()
endfunction()

# vorpel_test(<target> SOURCES ... [LIBS ...]): one GoogleTest program per component,
# built and registered with CTest (one entry a suite) unless VORPEL_BUILD_TESTS is off.
function(vorpel_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Every test program runs on a temporary copy of the staged machine root
  # (vorpel_test_main, compiled once).
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE vorpel_test_main ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  vorpel_test_flags(${target})
  target_precompile_headers(${target} REUSE_FROM vorpel_test_main)
  vorpel_test_only(${target})
  # A C source (a check that a header is valid C) has no precompiled header of
  # its language, and so no unity batch that could include one.
  foreach(source ${ARG_SOURCES})
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(VORPEL_BUILD_TESTS)
    vorpel_test_suites(${target})
  endif()
endfunction()

# The staged script and keystroke engines with their data: what a build step or
# test that converts Hindi text or types keys through the engine loads.
# How a build step runs such a tool: on a machine root of its own (see the
# script), never the stage's.
set(VORPEL_RUN_TOOL ${CMAKE_CURRENT_LIST_DIR}/run_tool.sh ${VORPEL_STAGE})
set(VORPEL_ENGINE_RUNTIME dakrove vok tarvo ostel hinplox brenvol glimbar ostel_enqwk hindi_inscript_layout
  hindi_roman_layout hindi_typewriter_rules hindi_fc2ac_rules glimbar_rules pruv_tables)
