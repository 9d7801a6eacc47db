# Every C++ source of ours as .clang-format lays it out, checked by the
# target format_check and by a test of the same name, so that `make test`
# fails on a file that was not formatted. Included, this file adds both; run
# as a script (-P) with SOURCE_DIR and CLANG_FORMAT, it is the check itself.

if(CMAKE_SCRIPT_MODE_FILE)
  # The files are found when the check runs, not when the build was
  # configured: a file added since still gets checked, and a tree without
  # git (an unpacked source archive) is checked the same way.
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
       ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
       ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
       ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h)
  if(NOT sources)
    message(FATAL_ERROR "format_check: no C++ sources under ${SOURCE_DIR}")
  endif()
  if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "format_check: clang-format is not installed (scripts/install-deps installs it)")
  endif()
  list(SORT sources)
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result
    OUTPUT_QUIET
    ERROR_VARIABLE diagnostics)
  if(result EQUAL 0)
    return()
  endif()
  # clang-format names a file once per place it would change; the file is
  # what the reader needs, once.
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted"
         places "${diagnostics}")
  set(unformatted)
  foreach(place IN LISTS places)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${place}")
    list(APPEND unformatted ${file})
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT unformatted)
    # Not a layout difference: a file it could not read, a broken .clang-format.
    message(FATAL_ERROR "format_check: ${CLANG_FORMAT} failed (${version}):\n${diagnostics}")
  endif()
  # FATAL_ERROR rewraps its text: the names go out as they are, one a line.
  list(LENGTH unformatted count)
  list(JOIN unformatted "\n  " listed)
  message(NOTICE "Not formatted as .clang-format asks (${version}):\n  ${listed}\n"
                 "Format them with: clang-format -i <file>...")
  message(FATAL_ERROR "format_check: ${count} file(s) not formatted")
endif()

# The version on the machines that run CI comes first: another one may lay
# out the same code differently.
find_program(MDK_CLANG_FORMAT NAMES clang-format-14 clang-format)
set(MDK_FORMAT_CHECK ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DCLANG_FORMAT=${MDK_CLANG_FORMAT} -P ${CMAKE_CURRENT_LIST_DIR}/format_check.cmake)
add_custom_target(format_check COMMAND ${MDK_FORMAT_CHECK}
  COMMENT "Checking the C++ sources' formatting"
  VERBATIM)
if(BUILD_TESTING)
  add_test(NAME format_check COMMAND ${MDK_FORMAT_CHECK})
  set_tests_properties(format_check PROPERTIES LABELS format)
endif()
