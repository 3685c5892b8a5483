# Runs PROGRAM without a display and checks its exit status (STATUS) and that its standard error
# matches STDERR: cmake -DPROGRAM=... -DSTATUS=1 -DSTDERR=regex -P ExpectExit.cmake
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "${PROGRAM} ended with '${status}', not ${STATUS}; standard error:\n${err}")
endif()
if(NOT err MATCHES "${STDERR}")
    message(FATAL_ERROR "${PROGRAM}'s standard error does not match '${STDERR}':\n${err}")
endif()
message(STATUS "${PROGRAM}: exit status ${status}, ${err}")
