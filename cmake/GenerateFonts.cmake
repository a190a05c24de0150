# The two ROM-style fonts, turned into C++ arrays at build time from the Debian
# packages that ship them; neither font is kept in this repository.
#   8x8 (graphics screen text): gfxPrimitivesFontdata of libsdl2-gfx-dev (zlib licence)
#   8x16 (text screen pictures): default8x16.psf.gz of console-data (GPL)
#
# Included from CMake: candil_generate_fonts(<target>) adds the generated sources.
# Run with -P: MODE=8x8|8x16, INPUT=<file>, OUTPUT=<file.cpp> writes one source.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(CANDIL_FONT8X8_HEADER "/usr/include/SDL2/SDL2_gfxPrimitives_font.h"
      CACHE FILEPATH "SDL2_gfx header holding the 8x8 code page 437 font")
  set(CANDIL_FONT8X16_PSF "/usr/share/consolefonts/default8x16.psf.gz"
      CACHE FILEPATH "console-data PSF1 font holding the 8x16 code page 437 font")
  set(CANDIL_GENERATE_FONTS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

  function(candil_generate_fonts target)
    if(NOT EXISTS "${CANDIL_FONT8X8_HEADER}")
      message(FATAL_ERROR "${CANDIL_FONT8X8_HEADER} is missing: install libsdl2-gfx-dev")
    endif()
    if(NOT EXISTS "${CANDIL_FONT8X16_PSF}")
      message(FATAL_ERROR "${CANDIL_FONT8X16_PSF} is missing: install console-data")
    endif()
    set(out_dir "${PROJECT_BINARY_DIR}/generated/console")
    set(generated)
    foreach(mode IN ITEMS 8x8 8x16)
      if(mode STREQUAL "8x8")
        set(input "${CANDIL_FONT8X8_HEADER}")
      else()
        set(input "${CANDIL_FONT8X16_PSF}")
      endif()
      set(output "${out_dir}/font${mode}_data.cpp")
      add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -DMODE=${mode} "-DINPUT=${input}" "-DOUTPUT=${output}"
                -P "${CANDIL_GENERATE_FONTS_SCRIPT}"
        DEPENDS "${input}" "${CANDIL_GENERATE_FONTS_SCRIPT}"
        COMMENT "Generating the ${mode} font from ${input}"
        VERBATIM)
      list(APPEND generated "${output}")
    endforeach()
    target_sources(${target} PRIVATE ${generated})
  endfunction()
  return()
endif()

# ---- script mode ----------------------------------------------------------------

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")

# "0x7e,0x81,..." from a string of hex digit pairs, 16 bytes to a line.
function(hex_to_initializer hex out_var)
  string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1," bytes "${hex}")
  # CMake's regular expressions know no {16}: spell the sixteen bytes out.
  string(REPEAT "0x[0-9a-fA-F][0-9a-fA-F]," 16 line_pattern)
  string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
  string(REGEX REPLACE "\n    $" "" bytes "${bytes}")
  set(${out_var} "${bytes}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "8x8")
  set(height 8)
  set(function_name Font8x8Glyph)
  # Every data line of the array is "<tab>0x7e,<tabs>/* 01111110 */"; the glyph
  # headings ("* 1 0x01 '^A'") start with "*", so only data lines match.
  file(STRINGS "${INPUT}" lines REGEX "^[ \t]*0x[0-9a-fA-F]+[ \t]*,")
  set(hex "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "0x([0-9a-fA-F]+)" digits "${line}")
    set(byte "${CMAKE_MATCH_1}")
    string(LENGTH "${byte}" length)
    if(length EQUAL 1)
      set(byte "0${byte}")
    endif()
    string(APPEND hex "${byte}")
  endforeach()
  # The licence notice travels with the data, as the zlib licence asks.
  file(READ "${INPUT}" header_text LIMIT 4096)
  string(FIND "${header_text}" "*/" notice_end)
  string(SUBSTRING "${header_text}" 0 ${notice_end} notice)
  string(REPLACE "/*" "" notice "${notice}")
  string(STRIP "${notice}" notice)
  string(REPLACE "\n" "\n// " notice "${notice}")
  string(REPLACE "// \n" "//\n" notice "${notice}")
  set(origin "// From ${INPUT}, array gfxPrimitivesFontdata.\n// ${notice}")
elseif(MODE STREQUAL "8x16")
  set(height 16)
  set(function_name Font8x16Glyph)
  set(raw "${OUTPUT}.psf")
  execute_process(COMMAND gzip -dc "${INPUT}" OUTPUT_FILE "${raw}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -dc ${INPUT} failed (${status})")
  endif()
  file(READ "${raw}" psf HEX)
  file(REMOVE "${raw}")
  string(SUBSTRING "${psf}" 0 8 psf_header)
  string(SUBSTRING "${psf_header}" 0 4 magic)
  string(SUBSTRING "${psf_header}" 6 2 charsize)
  if(NOT magic STREQUAL "3604")
    message(FATAL_ERROR "${INPUT}: not a PSF1 font (magic ${magic})")
  endif()
  if(NOT charsize STREQUAL "10")
    message(FATAL_ERROR "${INPUT}: glyphs of 0x${charsize} rows, 16 expected")
  endif()
  # Mode bit 0 would mean 512 glyphs; the first 256 are the code page either way,
  # and the Unicode table after the glyphs is not needed.
  string(SUBSTRING "${psf}" 8 8192 hex)
  set(origin "// From ${INPUT} (PSF1, code page 437 order), of Debian's console-data\n// package, under the GNU General Public License.")
else()
  message(FATAL_ERROR "MODE must be 8x8 or 8x16")
endif()

string(LENGTH "${hex}" hex_length)
math(EXPR expected "256 * ${height} * 2")
if(NOT hex_length EQUAL expected)
  math(EXPR found "${hex_length} / 2")
  math(EXPR wanted "${expected} / 2")
  message(FATAL_ERROR "${INPUT}: ${found} font bytes, ${wanted} expected")
endif()
hex_to_initializer("${hex}" initializer)

file(WRITE "${OUTPUT}.tmp" "// Generated at build time by cmake/GenerateFonts.cmake; do not edit.
${origin}

#include \"console/fonts.h\"

namespace candil {
namespace {

constexpr uint8_t kGlyphs[256 * ${height}] = {
    ${initializer}
};

}  // namespace

const uint8_t* ${function_name}(uint8_t ch) { return &kGlyphs[ch * ${height}]; }

}  // namespace candil
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
