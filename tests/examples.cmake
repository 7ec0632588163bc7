# Tests of the example hosts: the gallery page and the README's snippets.
if(TARGET kelvor-gallery)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    # Runs the gallery into a page of its own and parses it with a real XML parser.
    add_test(NAME Gallery.PageIsWellFormed
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/examples/gallery/check_page.py
        ${CMAKE_CURRENT_BINARY_DIR}/gallery/kelvor-gallery.svg
        ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:kelvor-gallery>)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/gallery)
  else()
    message(STATUS "python3 not found: the gallery page check (Gallery.PageIsWellFormed) is not "
                   "registered; install python3 to run it")
  endif()
endif()

if(TARGET kelvor-readme-snippets)
  string(JOIN "," snippet_list ${KELVOR_README_SNIPPETS})
  add_test(NAME Readme.SnippetsAreQuotedVerbatim
    COMMAND ${CMAKE_COMMAND}
      -DREADME=${PROJECT_SOURCE_DIR}/README.md
      -DSNIPPET_DIR=${PROJECT_SOURCE_DIR}/examples/readme
      -DSNIPPETS=${snippet_list}
      -P ${PROJECT_SOURCE_DIR}/examples/readme/check_readme.cmake)
  add_test(NAME Readme.SnippetsDoWhatTheySay COMMAND kelvor-readme-snippets)
endif()
