# Fails when a source of a layer includes a header of a layer above it.
# Run by the build: cmake -DLAYER=name -DALLOWED=regex -DSTAMP=file
#   -DSOURCE_ROOT=dir -DSOURCES=a|b|c -P check_layer_includes.cmake
# ALLOWED matches the include paths of the program's own headers that the
# layer may use. A header in angle brackets is the program's own when it lies
# under SOURCE_ROOT or is a generated form (ui_*.h); any other is a library's.
string(REPLACE "|" ";" SOURCES "${SOURCES}")
set(problems "")
foreach(source IN LISTS SOURCES)
  if(NOT source MATCHES "\\.(cpp|h)$")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(header "${CMAKE_MATCH_1}")
      if(NOT EXISTS "${SOURCE_ROOT}/${header}" AND NOT header MATCHES "^ui_")
        continue()
      endif()
    else()
      continue()
    endif()
    if(NOT header MATCHES "${ALLOWED}")
      string(APPEND problems "\n  ${source} includes \"${header}\", which lies above the ${LAYER} layer")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "An include reaches upward:${problems}")
endif()
file(TOUCH "${STAMP}")
