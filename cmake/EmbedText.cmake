# cmake -DIN=<file> -DOUT=<header> -DNAME=<identifier> -P EmbedText.cmake
# Writes a header that holds the file's text as one string, so that the program quotes
# a document of the project without a second copy to keep in step.
file(READ "${IN}" content)
set(delimiter "candil_text")
file(WRITE "${OUT}.tmp"
     "#pragma once\n// Generated from ${IN}; edit that file.\n#include <string_view>\n"
     "inline constexpr std::string_view ${NAME} = R\"${delimiter}(${content})${delimiter}\";\n")
file(RENAME "${OUT}.tmp" "${OUT}")
