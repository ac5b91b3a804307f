# Helpers that declare the system's deliverables and stage them under build/stage,
# laid out as the installed system.

# vorpel_library(<target> <stage subfolder> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir])
# A library deliverable: <target>.so without the lib prefix, hidden symbols,
# the shared utility library compiled in and libplatform.so bound dynamically.
# OUTPUT_DIRECTORY places it outside the stage (test libraries).
function(vorpel_library target subdir)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set(out ${VORPEL_STAGE}/${subdir})
  if(ARG_OUTPUT_DIRECTORY)
    set(out ${ARG_OUTPUT_DIRECTORY})
    if(NOT VORPEL_BUILD_TESTS)
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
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
  if(VORPEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize-address-use-after-scope)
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
  # A C source (a check that a header is valid C) has no precompiled header of
  # its language, and so no unity batch that could include one.
  foreach(source ${ARG_SOURCES})
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(NOT VORPEL_BUILD_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  vorpel_test_suites(${target})
endfunction()

# The staged script and keystroke engines with their data: what a build step or
# test that converts Hindi text or types keys through the engine loads.
# How a build step runs such a tool: on a machine root of its own (see the
# script), never the stage's.
set(VORPEL_RUN_TOOL ${CMAKE_CURRENT_LIST_DIR}/run_tool.sh ${VORPEL_STAGE})
set(VORPEL_ENGINE_RUNTIME dakrove vok tarvo ostel hinplox brenvol glimbar ostel_enqwk hindi_inscript_layout
  hindi_roman_layout hindi_typewriter_rules hindi_fc2ac_rules glimbar_rules pruv_tables)
