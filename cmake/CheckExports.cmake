# cmake -DLIBRARY=... -DNM=... -DREADELF=... -DGOLDEN=... -DSONAME=... -P CheckExports.cmake
#
# The library's dynamic symbols, demangled, must be exactly the list in GOLDEN: a stray
# export, a lost overload or a changed parameter type (a const slip) fails. The dynamic
# section must carry the expected SONAME and must not bind symbolically (hosts write the
# exported variables, and the library must read the host's copy).
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
  OUTPUT_VARIABLE nm_out RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

string(REPLACE "\n" ";" nm_lines "${nm_out}")
set(exported)
foreach(line IN LISTS nm_lines)
  # "<address> <type> <demangled name>"
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    # AddressSanitizer adds an __odr_asan.<name> marker for every exported variable.
    set(name "${CMAKE_MATCH_1}")
    if(NOT name MATCHES "^__odr_asan")
      list(APPEND exported "${name}")
    endif()
  endif()
endforeach()

file(STRINGS ${GOLDEN} golden_lines)
set(expected)
foreach(line IN LISTS golden_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  list(APPEND expected "${line}")
endforeach()

set(unexpected ${exported})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
list(LENGTH exported n_exported)
list(LENGTH expected n_expected)

set(failed FALSE)
if(unexpected)
  list(JOIN unexpected "\n  " text)
  message(SEND_ERROR "exported but not in the golden list:\n  ${text}")
  set(failed TRUE)
endif()
if(missing)
  list(JOIN missing "\n  " text)
  message(SEND_ERROR "in the golden list but not exported:\n  ${text}")
  set(failed TRUE)
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
if(NOT dyn MATCHES "Library soname: \\[${SONAME}\\]")
  message(SEND_ERROR "SONAME is not ${SONAME}")
  set(failed TRUE)
endif()
if(dyn MATCHES "SYMBOLIC")
  message(SEND_ERROR "the library binds symbolically; hosts' writes to its variables would be lost")
  set(failed TRUE)
endif()

if(failed)
  message(FATAL_ERROR "export check failed")
endif()
message(STATUS "${n_exported} exported symbols match the golden list of ${n_expected}")
