# cmake -DREADME=<README.md> -DSNIPPET_DIR=<examples/readme> -DSNIPPETS=<a.cpp,b.cpp,...> -P check_readme.cmake
#
# Every C++ block of the README must be one of the compiled snippets, quoted whole right after
# the line "<!-- examples/readme/<file> -->", and every snippet must be quoted. A snippet edited
# without the README (or the other way round) fails here.
cmake_minimum_required(VERSION 3.25)

file(READ ${README} readme)
string(REPLACE "," ";" snippets "${SNIPPETS}")

set(problems "")
set(quoted 0)
foreach(name IN LISTS snippets)
  file(READ ${SNIPPET_DIR}/${name} code)
  set(block "<!-- examples/readme/${name} -->\n```cpp\n${code}```\n")
  string(FIND "${readme}" "${block}" at)
  if(at EQUAL -1)
    string(APPEND problems "  examples/readme/${name} is not quoted verbatim after its marker line\n")
  else()
    math(EXPR quoted "${quoted} + 1")
  endif()
endforeach()

# Count the C++ blocks: each must be one of the quotes above.
set(rest "${readme}")
set(blocks 0)
while(TRUE)
  string(FIND "${rest}" "```cpp\n" at)
  if(at EQUAL -1)
    break()
  endif()
  math(EXPR blocks "${blocks} + 1")
  math(EXPR at "${at} + 7")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endwhile()
if(NOT blocks EQUAL quoted)
  string(APPEND problems "  the README has ${blocks} C++ blocks, of which ${quoted} quote a compiled snippet\n")
endif()

if(problems)
  message(FATAL_ERROR "README.md and examples/readme disagree:\n${problems}"
    "A C++ block of the README is a whole file examples/readme/<name>.cpp, listed in "
    "examples/readme/CMakeLists.txt and quoted right after the line "
    "<!-- examples/readme/<name>.cpp -->.")
endif()
message(STATUS "README.md quotes all ${quoted} compiled snippets")
