# Values that files and the servo's boot loader rely on. They are build settings rather than
# literals in the code so that a builder can supply the values of their own hardware without
# editing sources: cmake -DSERVO_SERVICE_DUMP_KEY=... (see README).
set(SERVO_FILE_FILLER_BYTE "0x5C" CACHE STRING "Filler byte of the encrypted file header (one byte, hex)")
set(SERVO_SERVICE_DUMP_KEY "7E3A91C45D0B28F6A1E4973C5B0D82F1" CACHE STRING
    "Key of encrypted service dumps: 16 bytes as 32 hexadecimal digits")
set(SERVO_DUMP_MARKER "SVDUMP" CACHE STRING "Marker word on the first line of a service dump")
set(SERVO_FIRMWARE_KEY_BYTE "0x6B" CACHE STRING "Byte that, repeated 16 times, is the firmware file key")

if(NOT SERVO_SERVICE_DUMP_KEY MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "SERVO_SERVICE_DUMP_KEY must be 32 hexadecimal digits")
endif()
string(LENGTH "${SERVO_SERVICE_DUMP_KEY}" _key_len)
if(NOT _key_len EQUAL 32)
    message(FATAL_ERROR "SERVO_SERVICE_DUMP_KEY must be 32 hexadecimal digits (16 bytes)")
endif()
foreach(_byte_setting SERVO_FILE_FILLER_BYTE SERVO_FIRMWARE_KEY_BYTE)
    if(NOT ${_byte_setting} MATCHES "^0[xX][0-9A-Fa-f][0-9A-Fa-f]?$")
        message(FATAL_ERROR "${_byte_setting} must be one byte written as 0xNN")
    endif()
endforeach()
if(NOT SERVO_DUMP_MARKER MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "SERVO_DUMP_MARKER must be a single word of letters, digits or underscores")
endif()

# The key as a C initialiser list: 0xAA, 0xBB, ...
string(REGEX REPLACE "([0-9A-Fa-f][0-9A-Fa-f])" "0x\\1, " SERVO_SERVICE_DUMP_KEY_BYTES "${SERVO_SERVICE_DUMP_KEY}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/FormatSettings.h.in ${CMAKE_BINARY_DIR}/generated/FormatSettings.h @ONLY)
