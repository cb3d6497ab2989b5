# Writes a C++ source that carries files as byte arrays, each behind a function returning a
# std::string_view of it. Run as a script:
#   cmake -D OUT=file.cpp -D HEADER=header.h -D "ENTRIES=Function=path;..." -P embed_files.cmake
set(code "// Generated from the files named below; edit those, not this.\n")
string(APPEND code "#include \"${HEADER}\"\n\nnamespace {\n")
set(functions "")
foreach(entry IN LISTS ENTRIES)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  get_filename_component(file_name "${path}" NAME)
  string(APPEND code "// ${file_name}\nconst unsigned char k${name}[] = {\n${bytes}0};\n")
  string(APPEND functions "std::string_view ${name}() {\n"
         "  return {reinterpret_cast<const char*>(k${name}), ${size}};\n}\n\n")
endforeach()
string(APPEND code "\n}  // namespace\n\n${functions}")
file(WRITE "${OUT}.tmp" "${code}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
