# skolp.exe under Wine with the paths a Scandinavian operator has: the log "logg-ÅÄÖ.adi" and
# the country file in a folder "Åsa Öberg", the output into another such folder. The files
# must appear under exactly those names, and the report must be the one the sample gives
# anywhere. A missing log in such a folder must be named in UTF-8 in the message.
# Run by CTest with -D SKOLP=... -D EMULATOR=... -D SAMPLE=... -D COUNTRY=... -D EXPECTED=...
# -D WORK=....
set(in "${WORK}/Åsa Öberg")
set(out "${WORK}/Östen Ärlig/ut-åäö")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${in})
file(COPY_FILE ${SAMPLE} "${in}/logg-ÅÄÖ.adi")
get_filename_component(country_dir ${COUNTRY} DIRECTORY)
file(COPY_FILE ${COUNTRY} "${in}/cty.dat")
file(COPY_FILE ${country_dir}/cty.csv "${in}/cty.csv")

# Wine hands the Unix command line to the program through the Unix locale's character set.
set(run ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${EMULATOR} ${SKOLP} score)

execute_process(
  COMMAND ${run} "${in}/logg-ÅÄÖ.adi" --cabrillo --cty "${in}/cty.dat"
          --out "${out}" --quiet
  OUTPUT_VARIABLE report
  ERROR_VARIABLE messages
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "skolp.exe exited with ${status}:\n${messages}")
endif()
string(REPLACE "\r\n" "\n" report "${report}")
file(READ ${EXPECTED}/sample.report.txt expected)
if(NOT report STREQUAL expected)
  message(FATAL_ERROR "report differs:\n${report}")
endif()

foreach(made "err.txt" "Plugins/SKOLP-NY.ini" "SM5XYZ.cbr")
  if(NOT EXISTS "${out}/${made}")
    message(FATAL_ERROR "skolp.exe did not write ${out}/${made}")
  endif()
endforeach()
file(READ "${out}/err.txt" a HEX)
file(READ ${EXPECTED}/sample.err.txt b HEX)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "err.txt differs from sample.err.txt")
endif()
# Nothing under another name: a name converted through a code page would show up here.
file(GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE ${WORK} "${WORK}/*")
list(SORT written)
set(wanted
    "Åsa Öberg" "Åsa Öberg/cty.csv" "Åsa Öberg/cty.dat" "Åsa Öberg/logg-ÅÄÖ.adi"
    "Östen Ärlig" "Östen Ärlig/ut-åäö" "Östen Ärlig/ut-åäö/Plugins"
    "Östen Ärlig/ut-åäö/Plugins/SKOLP-NY.ini" "Östen Ärlig/ut-åäö/SM5XYZ.cbr"
    "Östen Ärlig/ut-åäö/err.txt" "Östen Ärlig/ut-åäö/skolp-files.txt")
list(SORT wanted)
if(NOT written STREQUAL wanted)
  message(FATAL_ERROR "files written:\n${written}\nexpected:\n${wanted}")
endif()

execute_process(
  COMMAND ${run} "${in}/saknas-ÅÄÖ.adi" --cty "${in}/cty.dat" --out "${out}"
  OUTPUT_VARIABLE report
  ERROR_VARIABLE messages
  RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "skolp.exe scored a missing log:\n${messages}")
endif()
string(FIND "${messages}" "saknas-ÅÄÖ.adi" named)
if(named EQUAL -1)
  message(FATAL_ERROR "the message does not name saknas-ÅÄÖ.adi in UTF-8:\n${messages}")
endif()

# Without --cty, skolp.exe reads the cty.dat beside itself, in a folder of any name.
file(COPY_FILE ${SKOLP} "${in}/skolp.exe")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${EMULATOR} "${in}/skolp.exe" score
          "${in}/logg-ÅÄÖ.adi" --out "${WORK}/Östen Ärlig/utan cty" --quiet
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE report
  ERROR_VARIABLE messages
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/Östen Ärlig/utan cty/err.txt")
  message(FATAL_ERROR "skolp.exe beside cty.dat exited with ${status}:\n${messages}")
endif()
