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

function(vorpel_unity_alone dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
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
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vorpel_unity_alone(${subdirectory})
  endforeach()
endfunction()

if(VORPEL_UNITY_BUILD)
  vorpel_unity_alone(${PROJECT_SOURCE_DIR})
endif()
