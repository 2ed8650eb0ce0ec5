# Helpers shared by every folder: one static library per folder, warnings as
# errors on our own code, includes rooted at the top of the tree.

add_library(qm_warnings INTERFACE)
target_compile_options(qm_warnings INTERFACE -Wall -Wextra -Werror)

# qm_add_library(<target> [DEPENDS <targets...>] [SYSTEM_DEPENDS <targets...>])
# Builds every .cpp of the calling folder (and its subfolders) into one static
# library. DEPENDS are our own libraries below it; SYSTEM_DEPENDS third-party.
function(qm_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SYSTEM_DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_DEPENDS}
                        PRIVATE qm_warnings)
endfunction()

# qm_add_test_suite(<label> <library...>): one GoogleTest executable per
# library, named after its label, every test registered with CTest.
function(qm_add_test_suite label)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target ${label}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} qm_test_support qm_warnings)
  gtest_discover_tests(${target}
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${label})
endfunction()
