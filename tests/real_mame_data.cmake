# Makes the real MAME data the real-MAME tests read: MAME's machine list and
# software lists as XML, and the data caches the programs' own readers build
# from them, all in OUT. Run once per test run, before those tests:
#   cmake -DMAME=... -DPARSER=vexa_bench -DOUT=folder -P real_mame_data.cmake
#
# Without MAME the folder is removed, and the tests skip. The exports take a
# minute or more each, so they are kept for the next run while the MAME
# binary stays the same; the caches are made anew every run, because the
# readers and the cache format are what is being tested.

cmake_minimum_required(VERSION 3.21)

foreach(var MAME PARSER OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# Every wait below has an end: a MAME that hangs fails the fixture instead of
# holding the test run.
set(export_limit_seconds 900)
set(parse_limit_seconds 900)

if(NOT EXISTS "${MAME}" OR IS_DIRECTORY "${MAME}")
  message(STATUS "No MAME at ${MAME}: the real-MAME tests skip.")
  file(REMOVE_RECURSE "${OUT}")
  return()
endif()

file(MAKE_DIRECTORY "${OUT}")
# MAME reads its settings from its working folder and the home folder; both
# are this fixture's own, so a user's mame.ini changes nothing here.
set(home "${OUT}/home")
file(MAKE_DIRECTORY "${home}")

# The exports belong to one MAME binary: its version line, size and time.
file(REAL_PATH "${MAME}" binary)
file(SIZE "${binary}" binary_size)
file(TIMESTAMP "${binary}" binary_time "%Y-%m-%dT%H:%M:%S" UTC)
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} "${MAME}" -version
                WORKING_DIRECTORY "${home}"
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MAME} -version failed: ${status}")
endif()
set(stamp "${version} ${binary} ${binary_size} ${binary_time}")
set(stamp_file "${OUT}/mame_stamp.txt")
set(old_stamp "")
if(EXISTS "${stamp_file}")
  file(READ "${stamp_file}" old_stamp)
endif()
if(NOT old_stamp STREQUAL stamp)
  file(REMOVE "${OUT}/roms.xml" "${OUT}/roms_sl.xml" "${stamp_file}")
endif()

# MAME's own export straight into a file as it comes; a run that fails or
# runs out of time leaves no file behind.
function(export_list option file)
  if(EXISTS "${OUT}/${file}")
    message(STATUS "${file}: kept from an earlier run of the same MAME")
    return()
  endif()
  string(TIMESTAMP started "%s")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} "${MAME}" ${option}
                  WORKING_DIRECTORY "${home}"
                  OUTPUT_FILE "${OUT}/${file}.part"
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status
                  TIMEOUT ${export_limit_seconds})
  if(NOT status EQUAL 0)
    file(REMOVE "${OUT}/${file}.part")
    message(FATAL_ERROR "${MAME} ${option} failed (${status}): ${errors}")
  endif()
  file(RENAME "${OUT}/${file}.part" "${OUT}/${file}")
  string(TIMESTAMP ended "%s")
  math(EXPR seconds "${ended} - ${started}")
  file(SIZE "${OUT}/${file}" size)
  message(STATUS "${file}: ${MAME} ${option}, ${size} bytes in ${seconds} s")
endfunction()

function(make_cache command xml cache)
  file(REMOVE "${OUT}/${cache}")
  string(TIMESTAMP started "%s")
  execute_process(COMMAND "${PARSER}" ${command} "${OUT}/${xml}" --save "${OUT}/${cache}"
                  OUTPUT_VARIABLE report
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status
                  TIMEOUT ${parse_limit_seconds})
  if(NOT status EQUAL 0 OR NOT EXISTS "${OUT}/${cache}")
    # An export the readers refuse is not kept for the next run either.
    file(REMOVE "${OUT}/${cache}" "${OUT}/${xml}" "${stamp_file}")
    message(FATAL_ERROR "${PARSER} ${command} ${xml} failed (${status}): ${errors}")
  endif()
  string(TIMESTAMP ended "%s")
  math(EXPR seconds "${ended} - ${started}")
  string(REGEX MATCH "entries: [0-9]+" entries "${report}")
  message(STATUS "${cache}: ${entries}, made in ${seconds} s")
endfunction()

export_list(-listxml roms.xml)
export_list(-getsoftlist roms_sl.xml)
file(WRITE "${stamp_file}" "${stamp}")
make_cache(parse-mame roms.xml cache_data.bin)
make_cache(parse-sl roms_sl.xml cache_data_sl.bin)
