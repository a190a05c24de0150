# One static library per folder of src/, standing on its floor (CandilFloors.cmake), and
# the house rule that only the front ends may see SDL or curses: a core file that
# includes them, or a core library that links them, stops the configure step.

include(${CMAKE_CURRENT_LIST_DIR}/CandilFloors.cmake)

set(CANDIL_FORBIDDEN_INCLUDE "#[ \t]*include[ \t]*[<\"](SDL|curses|ncurses|ncursesw/|term\\.h)")
set(CANDIL_FORBIDDEN_LINK "SDL|curses|ncurses|tinfo")

function(candil_check_no_frontend_headers name)
  foreach(src IN LISTS ARGN)
    file(STRINGS "${src}" hits REGEX "${CANDIL_FORBIDDEN_INCLUDE}")
    if(hits)
      message(FATAL_ERROR "${src}: only src/frontends/ may include SDL or curses headers (${hits})")
    endif()
  endforeach()
endfunction()

# candil_library(NAME <name> [FRONTEND] DEPS <libs...> [EXCLUDE <files...>])
# Sources are every .cpp/.h of the calling folder.
function(candil_library)
  cmake_parse_arguments(ARG "FRONTEND" "NAME" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${ex}")
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT ARG_FRONTEND)
    candil_check_no_frontend_headers(${ARG_NAME} ${sources} ${headers})
    foreach(dep IN LISTS ARG_DEPS)
      if(dep MATCHES "${CANDIL_FORBIDDEN_LINK}")
        message(FATAL_ERROR "${ARG_NAME}: only front ends may link ${dep}")
      endif()
    endforeach()
  endif()
  add_library(${ARG_NAME} STATIC ${sources} ${headers})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()

# candil_tests(NAME <name> DEPS <libs...>): every *_test.cpp of the calling folder.
function(candil_tests)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE
    CANDIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CANDIL_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/pictures/fixtures")
  # NO_PRETTY_VALUES: a case's name is its index or the name its suite gives it, never
  # the bytes of its parameter, which gtest prints raw (padding and pointers included)
  # for a struct it cannot print, and which then differ from build to build.
  gtest_discover_tests(${ARG_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30
                       NO_PRETTY_VALUES)
endfunction()
