# cmake -DCMARK=... -DINPUT=manual.md -DOUTPUT=manual.html -P render_manual.cmake
# cmark writes the body only; the page around it says the language and the encoding,
# which a browser opening the file from disk cannot guess.
execute_process(COMMAND ${CMARK} --to html ${INPUT} OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${INPUT}")
endif()
file(WRITE ${OUTPUT}
     "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
     "<title>Candil: manual del autor</title>\n</head>\n<body>\n${body}</body>\n</html>\n")
