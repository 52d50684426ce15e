# Compresses INPUT to OUTPUT as Debian asks of manual pages and changelogs: the highest
# compression, and no name or time stamp inside, so that the same input gives the same
# bytes. Run with cmake -DGZIP=... -DINPUT=... -DOUTPUT=... -P Gzip.cmake.
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "gzip ${INPUT}: ${result}")
endif()
