cmake_minimum_required(VERSION 3.25)
# The floors check on small trees of its own: each case is a tree and what the check
# must say of it (nothing where the tree keeps to its floors).
#   cmake -DFLOORS=cmake/CandilFloors.cmake -DSCRATCH=DIR -P floors_test.cmake

set(cases
  "beside and below|core/a.h:#include <vector>|turn/t.h:#include \"core/a.h\"|progress/p.h:#include \"core/a.h\"|app/web/w.cpp:#include \"turn/t.h\"|"
  "one floor up|core/a.h:#include \"console/c.h\"|console/c.h:|src/core/ (floor 0) may not include src/console/ (floor 1)"
  "a room beside it|turn/t.h:  #  include \"progress/p.h\"|progress/p.h:|src/turn/ (floor 4) may not include src/progress/ (floor 4)"
  "from a folder inside|app/x.h:|frontends/web/p.cpp:#include \"app/x.h\"|src/frontends/ (floor 3) may not include src/app/"
  "a folder without a floor|core/a.h:|attic/old.cpp:#include \"core/a.h\"|src/attic/ has no floor")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(POP_FRONT parts name)
  list(POP_BACK parts expected)
  set(root "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(part IN LISTS parts)
    string(FIND "${part}" ":" colon)
    string(SUBSTRING "${part}" 0 ${colon} path)
    math(EXPR from "${colon} + 1")
    string(SUBSTRING "${part}" ${from} -1 text)
    file(WRITE "${root}/src/${path}" "${text}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DCANDIL_FLOORS_ROOT=${root} -P ${FLOORS}
                  RESULT_VARIABLE status ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${name}: refused a tree that keeps its floors: ${said}")
    endif()
  elseif(status EQUAL 0)
    message(SEND_ERROR "${name}: let the tree through; it should say: ${expected}")
  else()
    string(FIND "${said}" "${expected}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: said `${said}`, not `${expected}`")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
