# Helpers shared by every folder: one static library per folder, warnings as
# errors on our own code, includes rooted at the top of the tree.

add_library(qm_warnings INTERFACE)
target_compile_options(qm_warnings INTERFACE -Wall -Wextra -Werror)
# GCC 12 at -O3 reports -Wrestrict on plain std::string assignments and
# concatenations inlined from libstdc++ (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(qm_warnings INTERFACE -Wno-restrict)
  # Optimising with the sanitizers, it also reports -Wmaybe-uninitialized
  # inside libstdc++ (std::regex's std::function moves): the instrumentation
  # hides the stores from the analysis. The plain optimised build, which CI
  # builds whole, keeps the warning.
  if(QM_SANITIZE)
    target_compile_options(qm_warnings INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()

# qm_add_library(<target> [SOURCES <files...>] [PUBLIC <targets...>]
#                [PRIVATE <targets...>])
# One static library, by default of every .cpp of the calling folder (and its
# subfolders); SOURCES names the files instead, for a folder that holds two
# libraries. PUBLIC are the libraries whose headers the library's own headers
# include; PRIVATE those used only inside its sources, so their headers (SDL,
# GL, the image and sound libraries) stay out of sight of the layers above.
function(qm_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qm_add_library: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC}
                        PRIVATE ${ARG_PRIVATE} qm_warnings)
endfunction()

# Every test runs under a time limit and, in sanitizer builds, a limit on a
# single allocation, so a damaged file that hangs a reader or makes it
# allocate wildly fails its test instead of stalling or exhausting the
# machine. ASan options already in the environment (scripts/test sets some)
# are kept: the limit is appended to them.
set(QM_TEST_TIMEOUT 300 CACHE STRING "Seconds one CTest test may run")
set(QM_TEST_MAX_ALLOCATION_MB 256 CACHE STRING "Largest single allocation of a test under ASan (MB)")
set(QM_TEST_ASAN_APPEND "ASAN_OPTIONS=string_append::max_allocation_size_mb=${QM_TEST_MAX_ALLOCATION_MB}")

# qm_add_test_suite(<label> [TARGET <name>] LIBRARIES <libraries...>
#                   [AREAS <area> <filter> ...])
# One GoogleTest executable per library, named after its label (or TARGET,
# for a second library under the same label), every test
# registered with CTest under that label. AREAS gives pairs of an extra label
# and the GoogleTest filter of the suites that belong to it (for example
# "files" "FileBinary*:FileManager*"), so one library's tests can be run by
# area with ctest -L. Each area also gets a target qm_tests_<area> that builds
# the executables holding its tests. An area may carry more labels joined
# with "+" ("shell+x11").
# With QM_TEST_GROUPED, CTest gets one test per GoogleTest suite (one process
# each) instead of one per test; the labels stay the same.
function(qm_add_test_suite label)
  cmake_parse_arguments(ARG "" "TARGET" "LIBRARIES;AREAS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with a CMakeLists.txt of its own holds another suite.
  file(GLOB_RECURSE suiteLists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(suiteList ${suiteLists})
    get_filename_component(suiteFolder ${suiteList} DIRECTORY)
    foreach(source ${sources})
      string(FIND "${source}" "${suiteFolder}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  if(ARG_TARGET)
    set(target ${ARG_TARGET})
  else()
    set(target ${label}_tests)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} qm_test_support qm_warnings)

  set(areas ${ARG_AREAS})
  while(areas)
    list(POP_FRONT areas area filter)
    string(REPLACE "+" ";" areaLabels "${area}")
    foreach(areaLabel ${areaLabels})
      if(NOT TARGET qm_tests_${areaLabel})
        add_custom_target(qm_tests_${areaLabel})
      endif()
      add_dependencies(qm_tests_${areaLabel} ${target})
    endforeach()
  endwhile()

  if(QM_TEST_GROUPED)
    # The discovery runs after every link; the areas are on its command line,
    # so a changed filter relinks and rediscovers too.
    string(REPLACE ";" "|" areaPairs "${ARG_AREAS}")
    set(groups ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND}
                               -D EXECUTABLE=$<TARGET_FILE:${target}>
                               -D OUTPUT=${groups}
                               -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
                               -D LABEL=${label}
                               -D AREAS=${areaPairs}
                               -D TIMEOUT=${QM_TEST_TIMEOUT}
                               -D ENVIRONMENT_MODIFICATION=${QM_TEST_ASAN_APPEND}
                               -P ${PROJECT_SOURCE_DIR}/cmake/QuillmoraTestGroups.cmake
                       VERBATIM)
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include}
         "if(EXISTS \"${groups}\")\n"
         "  include(\"${groups}\")\n"
         "else()\n"
         "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
    return()
  endif()

  set(areaFilters "")
  set(labelScript "")
  set(areas ${ARG_AREAS})
  list(LENGTH areas remaining)
  while(remaining GREATER 1)
    list(POP_FRONT areas area filter)
    string(REPLACE "+" ";" areaLabels "${area}")
    gtest_discover_tests(${target}
                         TEST_FILTER "${filter}"
                         TEST_LIST ${target}_${area}_TESTS
                         DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${label} TIMEOUT ${QM_TEST_TIMEOUT}
                                    ENVIRONMENT_MODIFICATION ${QM_TEST_ASAN_APPEND})
    # A list of labels cannot pass through the discovery's properties, so a
    # script run after discovery gives these tests their second label.
    set(killLoopTimeout "")
    if("reliability" IN_LIST areaLabels)
      set(killLoopTimeout " TIMEOUT 1200")
    endif()
    string(APPEND labelScript
           "if(${target}_${area}_TESTS)\n"
           "  set_tests_properties(\${${target}_${area}_TESTS} PROPERTIES LABELS \"${label};${areaLabels}\"${killLoopTimeout})\n"
           "endif()\n")
    if(areaFilters)
      string(APPEND areaFilters ":")
    endif()
    string(APPEND areaFilters "${filter}")
    list(LENGTH areas remaining)
  endwhile()
  if(labelScript)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake "${labelScript}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  endif()

  if(areaFilters)
    set(restFilter "*-${areaFilters}")
  else()
    set(restFilter "*")
  endif()
  gtest_discover_tests(${target}
                       TEST_FILTER "${restFilter}"
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${label} TIMEOUT ${QM_TEST_TIMEOUT}
                                  ENVIRONMENT_MODIFICATION ${QM_TEST_ASAN_APPEND})
endfunction()

# qm_add_argument_test(<name> <labels> <program> [HELP_ONLY] [CASES <case>...])
# Runs a tool (a target or a script) with --help, -h and an unknown option,
# which it must answer or refuse by the usual conventions, and with each case
# ("<status> <words...>", "{scratch}" standing for the run's empty folder);
# a refused command line must leave nothing written. HELP_ONLY: a script
# that hands unknown options on to the program it runs.
function(qm_add_argument_test name labels program)
  cmake_parse_arguments(ARG "HELP_ONLY" "" "CASES" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(command ${PROJECT_SOURCE_DIR}/tests/support/check_tool_arguments.py)
  if(ARG_HELP_ONLY)
    list(APPEND command --help-only)
  endif()
  foreach(case IN LISTS ARG_CASES)
    list(APPEND command --case "${case}")
  endforeach()
  # A script is named by its path; a target may be defined after the test.
  if(NOT IS_ABSOLUTE ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${name} COMMAND Python3::Interpreter ${command} ${program})
  set_tests_properties(${name} PROPERTIES
                       LABELS "${labels};arguments"
                       TIMEOUT ${QM_TEST_TIMEOUT}
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
                       ENVIRONMENT_MODIFICATION ${QM_TEST_ASAN_APPEND})
endfunction()
