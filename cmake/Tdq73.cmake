# The project's small CMake vocabulary. Every folder uses these helpers and
# declares what it links; there are no directory-wide include paths.

set(TDQ_WARNINGS -Wall -Wextra)

# tdq_library(<name> [LINK <targets>...] [PRIVATE_LINK <targets>...] [EXCLUDE <regex>])
# A static library made of every .cpp/.h below the calling folder. Headers are
# included as "<name>/sub/file.h"-free paths relative to the folder itself,
# e.g. #include "vb/Collection.h" from common/.
function(tdq_library name)
  cmake_parse_arguments(A "" "EXCLUDE" "LINK;PRIVATE_LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TDQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LINK} PRIVATE ${A_PRIVATE_LINK})
endfunction()

# tdq_test(<name> [LINK <targets>...] [QT] [LABELS <labels>...])
# One test program made of every .cpp in the calling folder, registered with
# CTest. GoogleTest unless QT is given (Qt Test with the offscreen platform).
function(tdq_test name)
  cmake_parse_arguments(A "QT" "" "LINK;LABELS;SOURCES" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${TDQ_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    TDQ_DIST_DIR="${TDQ_DIST_DIR}"
    TDQ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TDQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(A_QT)
    target_link_libraries(${name} PRIVATE ${A_LINK} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
  else()
    target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 600)
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
  # Tests that read the built databases need them first.
  if(TARGET datakit_all)
    add_dependencies(${name} datakit_all)
  endif()
endfunction()
