# Writes the dynamic list of what the media module takes from outside: the
# app exports those symbols and no others.
#   cmake -DNM=nm -DMODULE=<module> -DOUT=<list> -P MediaImports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "U [^\n@]+" names "${undefined}")
set(content "{\n")
foreach(n IN LISTS names)
  string(SUBSTRING "${n}" 2 -1 n)
  string(APPEND content "  ${n};\n")
endforeach()
string(APPEND content "};\n")
file(CONFIGURE OUTPUT ${OUT} CONTENT "${content}")
