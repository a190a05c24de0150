# docs/house.md names each folder of src/ as `src/NAME/`.
#   cmake -DROOT=SOURCE_DIR -P map_names_every_folder.cmake
file(READ "${ROOT}/docs/house.md" map)
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${ROOT}/src" "${ROOT}/src/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${ROOT}/src/${folder}")
    string(FIND "${map}" "`src/${folder}/`" at)
    if(at EQUAL -1)
      message(SEND_ERROR "docs/house.md does not name src/${folder}/: say what it holds and its floor")
    endif()
  endif()
endforeach()
