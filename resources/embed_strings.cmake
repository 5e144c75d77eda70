# Writes the UTF-8 string table into a C++ source as one raw string literal.
file(READ ${IN} text)
string(FIND "${text}" ")qstr\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "string table contains the raw-string delimiter")
endif()
file(WRITE ${OUT} "// Generated from strings.tsv; do not edit.\n"
  "extern const char kQuillonStringTable[];\n"
  "const char kQuillonStringTable[] = R\"qstr(${text})qstr\";\n")
