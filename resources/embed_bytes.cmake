# Writes a binary file into a C++ source as a byte array NAME and its size NAME_SIZE.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_SIZE;\n"
  "const unsigned char ${NAME}[] = {${bytes}};\nconst std::size_t ${NAME}_SIZE = ${size};\n")
