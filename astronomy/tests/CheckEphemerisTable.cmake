# Regenerates the calendar's table of equinox days into the build tree and
# compares it byte for byte with the committed one.
#   cmake -DGENERATOR=... -DCOMMITTED=... -DFRESH=... -P CheckEphemerisTable.cmake
execute_process(COMMAND ${GENERATOR} ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${FRESH}
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is out of date: the reference now gives other days "
    "(compare it with ${FRESH}). Regenerate it with\n"
    "  cmake --build <build dir> --target update_ephemeris_table\n"
    "and commit the result.")
endif()
