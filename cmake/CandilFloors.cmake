# The floors of src/: each folder is one library, and a file may include its own folder
# and the floors below it, never a folder beside it on its floor or above it. The
# picture and the reasons are in docs/house.md; a new folder of src/ takes its floor
# here, and the configure step stops until it has one.
#
# Also usable alone, on another tree (the test of this check does so):
#   cmake -DCANDIL_FLOORS_ROOT=DIR -P cmake/CandilFloors.cmake

set(CANDIL_FLOORS
    core:0
    console:1 archive:1 records:1
    pictures:2 screenshot:2
    script:3 frontends:3
    turn:4 progress:4
    session:5
    authoring:6 picker:6
    app:7)

function(candil_floor_of folder out)
  foreach(entry IN LISTS CANDIL_FLOORS)
    if(entry MATCHES "^${folder}:([0-9]+)$")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Every file of every folder of `root`/src against the table: an include of a higher
# floor, or of a folder of src/ that has no floor, stops the configure step.
function(candil_check_floors root)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE "${root}/src" "${root}/src/*")
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${root}/src/${folder}")
      continue()
    endif()
    candil_floor_of(${folder} own)
    if(own STREQUAL "")
      message(FATAL_ERROR "src/${folder}/ has no floor: give it one in cmake/CandilFloors.cmake")
    endif()
    file(GLOB_RECURSE files "${root}/src/${folder}/*.h" "${root}/src/${folder}/*.cpp"
         "${root}/src/${folder}/*.h.in")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" used "${line}")
        if(used STREQUAL folder OR NOT IS_DIRECTORY "${root}/src/${used}")
          continue()
        endif()
        candil_floor_of(${used} floor)
        file(RELATIVE_PATH shown "${root}" "${file}")
        if(floor STREQUAL "")
          message(FATAL_ERROR "${shown}: includes src/${used}/, which has no floor in cmake/CandilFloors.cmake")
        endif()
        if(NOT floor LESS own)
          message(FATAL_ERROR "${shown}: src/${folder}/ (floor ${own}) may not include "
                              "src/${used}/ (floor ${floor}): only floors below its own "
                              "(docs/house.md)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Every target made below src/ builds the sources of its own folder only: a file of
# another library compiled in by path would carry that library's code, unchecked, past
# its floors.
function(candil_check_own_sources dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH inside "${PROJECT_SOURCE_DIR}/src" "${target_dir}")
    string(REGEX REPLACE "/.*" "" home "${inside}")
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE)
      string(FIND "${source}" "${PROJECT_SOURCE_DIR}/src/" at)
      string(FIND "${source}" "${PROJECT_SOURCE_DIR}/src/${home}/" at_home)
      # Sources made by the build (the fonts) are nobody's folder of src/.
      if(at EQUAL 0 AND NOT at_home EQUAL 0)
        message(FATAL_ERROR "${target} (src/${home}/) compiles ${source}, which is another "
                            "library's: link that library instead")
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    candil_check_own_sources("${subdir}")
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CANDIL_FLOORS_ROOT)
  candil_check_floors("${CANDIL_FLOORS_ROOT}")
endif()
