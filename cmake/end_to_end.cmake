# add_end_to_end_cases(PROGRAM [FOLDER]): each folder under FOLDER (default
# tests/PROGRAM) is one end-to-end case of PROGRAM, run by cmake/run_case.cmake
# as one ctest entry named after the folder's path (e2e.subst.escapes). A cross
# build runs the program through its emulator (Wine for Windows).
function(add_end_to_end_cases program)
  set(folder tests/${program})
  if(ARGC GREATER 1)
    set(folder ${ARGV1})
  endif()
  string(REGEX REPLACE "^tests/" "" work_folder "${folder}")
  string(REPLACE "/" "." prefix "e2e/${work_folder}")
  file(GLOB cases LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${folder}/*)
  foreach(case_dir IN LISTS cases)
    if(IS_DIRECTORY ${case_dir})
      get_filename_component(case_name ${case_dir} NAME)
      add_test(NAME ${prefix}.${case_name}
               COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                       "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
                       -DTARGET_SYSTEM=${CMAKE_SYSTEM_NAME}
                       -DCASE_DIR=${case_dir}
                       -DWORK_DIR=${CMAKE_BINARY_DIR}/e2e/${work_folder}/${case_name}
                       -DVERSION=${PROJECT_VERSION}
                       -P ${PROJECT_SOURCE_DIR}/cmake/run_case.cmake)
    endif()
  endforeach()
endfunction()
