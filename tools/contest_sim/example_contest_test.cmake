# Writes the example contest afresh (SIM with ARGS into OUT) and compares every file with the
# committed one in EXAMPLE; the example's README.md is ours, not the tool's.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SIM} ${ARGS} --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "skolp_contest_sim failed: ${status}")
endif()
file(GLOB_RECURSE expected RELATIVE ${EXAMPLE} ${EXAMPLE}/*)
list(REMOVE_ITEM expected README.md)
file(GLOB_RECURSE written RELATIVE ${OUT} ${OUT}/*)
list(SORT expected)
list(SORT written)
if(NOT expected STREQUAL written)
  message(FATAL_ERROR "the simulator writes other files than examples/contest holds:\n"
                      "written: ${written}\ncommitted: ${expected}\n"
                      "rebuild the example with the target example_contest")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXAMPLE}/${name} ${OUT}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "examples/contest/${name} differs from what the simulator writes now; "
                        "rebuild the example with the target example_contest")
  endif()
endforeach()
message(STATUS "${OUT} matches examples/contest file for file")
