# Run after a test executable is built (cmake -P): lists its GoogleTest tests
# and writes one CTest test per suite, so a grouped run starts one process per
# suite instead of one per test.
#
# Inputs: EXECUTABLE, OUTPUT (the CTest file to write), WORKING_DIRECTORY,
# LABEL (the library's label), AREAS ("<area>|<filter>|<area>|<filter>..."),
# TIMEOUT (one test's bound) and ENVIRONMENT_MODIFICATION, given to every
# test.
# A suite whose tests fall into different areas is split, one test per area.

cmake_minimum_required(VERSION 3.25)

# Full test names ("Suite.Test") the executable selects with the filter.
function(list_tests filter outVar)
  execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests "--gtest_filter=${filter}"
                  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE result
                  TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${output}${errors}")
  endif()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(names "")
  set(suite "")
  foreach(line IN LISTS lines)
    # Parameterised tests carry a "  # GetParam() = ..." note.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^ +(.+)$")
      list(APPEND names "${suite}${CMAKE_MATCH_1}")
    else()
      set(suite "${line}")
    endif()
  endforeach()
  set(${outVar} "${names}" PARENT_SCOPE)
endfunction()

function(suite_of name outVar)
  string(REGEX REPLACE "\\..*$" "" suite "${name}")
  set(${outVar} "${suite}" PARENT_SCOPE)
endfunction()

list_tests("*" allTests)

# The area of each test: the first area whose filter selects it, "" for none.
string(REPLACE "|" ";" areaPairs "${AREAS}")
while(areaPairs)
  list(POP_FRONT areaPairs area filter)
  list_tests("${filter}" areaTests)
  foreach(name IN LISTS areaTests)
    string(MAKE_C_IDENTIFIER "${name}" key)
    if(NOT DEFINED areaOf_${key})
      set(areaOf_${key} "${area}")
    endif()
  endforeach()
endwhile()

# Groups in order of first appearance: one per suite and area.
set(groups "")
foreach(name IN LISTS allTests)
  suite_of("${name}" suite)
  string(MAKE_C_IDENTIFIER "${name}" key)
  set(area "${areaOf_${key}}")
  string(MAKE_C_IDENTIFIER "${suite}|${area}" group)
  if(NOT DEFINED members_${group})
    list(APPEND groups "${group}")
    set(suite_${group} "${suite}")
    set(area_${group} "${area}")
    set(members_${group} "")
    string(MAKE_C_IDENTIFIER "${suite}" suiteKey)
    if(NOT DEFINED areasOf_${suiteKey})
      set(areasOf_${suiteKey} 0)
    endif()
    math(EXPR areasOf_${suiteKey} "${areasOf_${suiteKey}} + 1")
  endif()
  list(APPEND members_${group} "${name}")
endforeach()

set(script "")
foreach(group IN LISTS groups)
  set(suite "${suite_${group}}")
  set(area "${area_${group}}")
  string(MAKE_C_IDENTIFIER "${suite}" suiteKey)
  if(areasOf_${suiteKey} EQUAL 1)
    set(testName "${suite}")
    set(filter "${suite}.*")
  else()
    # Split suite: name its tests one by one.
    if(area STREQUAL "")
      set(testName "${suite}")
    else()
      set(testName "${suite}:${area}")
    endif()
    list(JOIN members_${group} ":" filter)
  endif()
  set(labels "${LABEL}")
  if(NOT area STREQUAL "")
    string(REPLACE "+" ";" areaLabels "${area}")
    list(APPEND labels ${areaLabels})
  endif()
  # Each test keeps its own bound: a suite of slow tests (random play under
  # the sanitizers) may need more than one test's time, within a cap.
  list(LENGTH members_${group} count)
  math(EXPR groupTimeout "${TIMEOUT} * ${count}")
  # A kill loop starts and kills a child hundreds of times: it gets the cap.
  if(groupTimeout GREATER 1200 OR "reliability" IN_LIST labels)
    set(groupTimeout 1200)
  endif()
  # A fresh tree has no timings yet: the suites marked slow start first, so
  # none of them is left running alone at the end; then the larger suites.
  set(cost ${count})
  if("slow" IN_LIST labels)
    math(EXPR cost "1000 + ${count}")
  endif()
  string(APPEND script
         "add_test([==[${testName}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${testName}]==] PROPERTIES"
         " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] LABELS [==[${labels}]==]"
         " TIMEOUT [==[${groupTimeout}]==] COST [==[${cost}]==]"
         " ENVIRONMENT_MODIFICATION [==[${ENVIRONMENT_MODIFICATION}]==])\n")
endforeach()

file(WRITE "${OUTPUT}" "${script}")
