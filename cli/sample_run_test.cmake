# skolp.exe under Wine on the bundled sample: the same report, err.txt and Cabrillo QSO lines
# as the native build gives (cli/testdata), and without --out the same files in a folder of
# skolp's own beside the log. Run by CTest with -D SKOLP=... -D EMULATOR=... -D SAMPLE=...
# -D EXPECTED=... -D OUT=....
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${EMULATOR} ${SKOLP} score ${SAMPLE} --cabrillo --cty Z:/usr/share/hamradio-files/cty.dat
          --out ${OUT} --quiet
  OUTPUT_VARIABLE report
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "skolp.exe exited with ${status}")
endif()
string(REPLACE "\r\n" "\n" report "${report}")
file(READ ${EXPECTED}/sample.report.txt expected)
if(NOT report STREQUAL expected)
  message(FATAL_ERROR "report differs:\n${report}")
endif()
foreach(pair "err.txt;sample.err.txt")
  list(GET pair 0 produced)
  list(GET pair 1 wanted)
  file(READ ${OUT}/${produced} a HEX)
  file(READ ${EXPECTED}/${wanted} b HEX)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${produced} differs from ${wanted}")
  endif()
endforeach()
file(READ ${OUT}/SM5XYZ.cbr cabrillo HEX)
file(READ ${EXPECTED}/sample.qso-lines.txt lines HEX)
string(FIND "${cabrillo}" "${lines}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "SM5XYZ.cbr lacks the expected QSO lines")
endif()

# Without --out, and started elsewhere: the files go to LOG-NAME.skolp beside the log.
get_filename_component(stem ${SAMPLE} NAME_WE)
file(MAKE_DIRECTORY ${OUT}/logs ${OUT}/elsewhere)
file(COPY ${SAMPLE} DESTINATION ${OUT}/logs)
execute_process(
  COMMAND ${EMULATOR} ${SKOLP} ../logs/${stem}.adi --cty Z:/usr/share/hamradio-files/cty.dat
  WORKING_DIRECTORY ${OUT}/elsewhere
  OUTPUT_QUIET
  ERROR_VARIABLE messages
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "skolp.exe LOG exited with ${status}:\n${messages}")
endif()
file(READ ${OUT}/logs/${stem}.skolp/SM5XYZ.cbr beside HEX)
if(NOT beside STREQUAL cabrillo)
  message(FATAL_ERROR "${OUT}/logs/${stem}.skolp/SM5XYZ.cbr differs from the --out run's")
endif()
file(GLOB left ${OUT}/elsewhere/*)
if(left)
  message(FATAL_ERROR "skolp.exe wrote into the folder it was started in: ${left}")
endif()
