# The sources a unity build compiles on their own, outside their target's
# batches: each defines file-local names (helpers, constants, fixtures) that
# another source of its target defines too, or includes headers whose global
# names and macros would clash with the others' (X11's Window, Font, None).
# Paths from the top of the tree; included after all targets are declared.
set(VORPEL_UNITY_ALONE
  cnvapi/tests/sweep_test.cpp
  common/tests/reg_ini_test.cpp
  controls/kandrel/tests/keyboard_layout_test.cpp
  controls/kandrel/tests/language_test.cpp
  controls/pelbrand/free_bstr.cpp
  editor/halvik/tests/formats_test.cpp
  editor/sorvent2/tests/clipboard_test.cpp
  editor/sorvent2/tests/properties_test.cpp
  platform/src/clipboard/desktop_x11.cpp
  platform/tests/paint/mouse_test.cpp
  tests/font/typewriter_font_test.cpp
  tutor/games/frm_game.cpp
  tutor/games/frm_keyrobics.cpp
  tutor/lessons/frm_lesson.cpp
  tutor/lessons/frm_num_pad.cpp
  tutor/lessons/frm_spl_char.cpp
  tutor/shell/registry_value.cpp
  tutor/typewriter/tests/typewriter_guide_test.cpp
  tutor/typing/tests/slip_rows_test.cpp
)

function(vorpel_unity_alone)
  vorpel_tree_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      if(relative IN_LIST VORPEL_UNITY_ALONE)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

if(VORPEL_UNITY_BUILD)
  vorpel_unity_alone()
endif()

# The standard headers most sources include, precompiled once for all targets
# but the test programs (which share vorpel_test_main's header): parsing them
# is most of a batch's front end. One header for the libraries and one for
# the programs, as the two are compiled position-independent in different
# ways; both with -pthread, which some libraries' flags bring in (cairo's) and
# which a header must be used with as it was made. Only in the batched build:
# a build of each source on its own still shows a standard include missing.
set(VORPEL_SHARED_HEADERS algorithm array atomic cctype cerrno chrono climits cmath cstddef cstdint cstdio cstdlib
  cstring deque filesystem fstream functional iterator map memory mutex optional set sstream string string_view
  unordered_map unordered_set utility vector)

function(vorpel_shared_headers)
  vorpel_tree_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # The test programs and whatever is compiled as they are have theirs; a
    # header made at the build's level is of no use to a target made at -O0.
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(test_flags ${target} VORPEL_TEST_FLAGS)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(own OR reused OR test_flags OR target MATCHES "^vorpel_pch_" OR options MATCHES "-O0")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM vorpel_pch_program)
    else()
      target_precompile_headers(${target} REUSE_FROM vorpel_pch_library)
    endif()
    target_compile_options(${target} PRIVATE -pthread)
  endforeach()
endfunction()

if(VORPEL_UNITY_BUILD)
  set(anchor ${CMAKE_BINARY_DIR}/vorpel_pch.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// What the shared precompiled headers are made with.\n")
  list(TRANSFORM VORPEL_SHARED_HEADERS REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:<\\1$<ANGLE-R>>")
  add_library(vorpel_pch_library OBJECT ${anchor})
  add_library(vorpel_pch_program OBJECT ${anchor})
  # Compiled as programs' sources are (position-independent executable code).
  set_target_properties(vorpel_pch_program PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(vorpel_pch_program PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  foreach(pch vorpel_pch_library vorpel_pch_program)
    target_compile_options(${pch} PRIVATE -pthread)
    target_precompile_headers(${pch} PRIVATE ${VORPEL_SHARED_HEADERS})
  endforeach()
  vorpel_shared_headers()
endif()
