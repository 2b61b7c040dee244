cmake_minimum_required(VERSION 3.21)
# Fails when a source file of a layer includes a header of a layer above it.
# Run by the build for every layer of core and of gui, before it compiles:
#   cmake -DLAYER=<name> -DALLOWED=<a;b> -DLAYERS=<all> -DSOURCE_DIR=<dir> -DSTAMP=<file> -P check_layers.cmake
# An include "folder/file.h" names a layer of SOURCE_DIR only when that file
# is there: gui's folders share names with core's (tables, output), and an
# include of core's tables/dataset.h from gui is no include of gui's tables.
file(GLOB_RECURSE sources "${SOURCE_DIR}/${LAYER}/*.h" "${SOURCE_DIR}/${LAYER}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    string(REGEX REPLACE "/.*" "" target_layer "${included}")
    if(target_layer IN_LIST LAYERS AND NOT target_layer IN_LIST ALLOWED AND EXISTS "${SOURCE_DIR}/${included}")
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
      string(STRIP "${line}" line)
      string(APPEND violations "\n  ${shown}: ${line}")
    endif()
  endforeach()
endforeach()
if(violations)
  string(REPLACE ";" ", " allowed_text "${ALLOWED}")
  message(FATAL_ERROR "layer '${LAYER}' may include only ${allowed_text}:${violations}")
endif()
file(WRITE "${STAMP}" "")
