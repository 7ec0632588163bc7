# cmake -DEMULATOR=<wine-run.sh> -DDIGEST_TEST=<digest_test.exe> -DGOLDEN=<digest.txt>
#       -DKNOWN=<name|name...> -P CompareDigest.cmake
#
# The golden digest on Windows, function by function: every export must give the golden
# digest except the ones in KNOWN, whose results are known to differ here, and those must
# still differ (an entry that has started to match is stale and fails too).
#
# KNOWN lists the functions that take sines and cosines of huge arguments: MinGW-w64 links
# its own x87 sin and cos, whose argument reduction loses the result for arguments beyond
# about 2^22 radians (the digest's cases reach 1e38 degrees).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${EMULATOR} ${DIGEST_TEST} --write -
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "digest_test --write - failed (${rc}):\n${err}")
endif()
string(REPLACE "\r" "" out "${out}")
file(READ ${GOLDEN} golden)

# name -> "digest count" header and the fingerprint lines that follow it.
function(parse text prefix)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names)
  set(current "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    elseif(line MATCHES "^([0-9a-f]+ [0-9]+) (.+)$")
      list(APPEND names "${CMAKE_MATCH_2}")
      # Export names hold characters that variable references do not allow.
      string(MD5 current "${CMAKE_MATCH_2}")
      set(${prefix}_${current} "${CMAKE_MATCH_1}")
    else()
      string(APPEND ${prefix}_${current} "|${line}")
    endif()
    set(${prefix}_${current} "${${prefix}_${current}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_names "${names}" PARENT_SCOPE)
endfunction()

parse("${golden}" golden)
parse("${out}" here)
if(NOT golden_names STREQUAL here_names)
  message(FATAL_ERROR "this build's digest names other functions than the golden file")
endif()

string(REPLACE "|" ";" KNOWN "${KNOWN}")
set(differ)
foreach(name IN LISTS golden_names)
  string(MD5 key "${name}")
  if(NOT golden_${key} STREQUAL here_${key})
    list(APPEND differ "${name}")
  endif()
endforeach()

set(unexpected ${differ})
if(KNOWN)
  list(REMOVE_ITEM unexpected ${KNOWN})
endif()
set(stale ${KNOWN})
if(differ)
  list(REMOVE_ITEM stale ${differ})
endif()
set(failed FALSE)
if(unexpected)
  list(JOIN unexpected "\n  " text)
  message(SEND_ERROR "digest differs from the golden file:\n  ${text}\n(replay with digest_test --replay NAME N)")
  set(failed TRUE)
endif()
if(stale)
  list(JOIN stale "\n  " text)
  message(SEND_ERROR "known to differ but now matching the golden file (drop them from the list):\n  ${text}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "digest check failed")
endif()
list(LENGTH golden_names n)
list(LENGTH differ n_known)
math(EXPR n_same "${n} - ${n_known}")
list(JOIN differ ", " known_text)
message(STATUS "${n_same} of ${n} functions give the golden digest; known to differ: ${known_text}")
