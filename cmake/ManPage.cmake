# servo_add_man_page(<target> <one-line description>)
# Makes the man page of an executable from its --help and --version with help2man at build
# time, with the extra sections of packaging/man/<target>.h2m where there is one, compressed as
# Debian installs man pages (section 1), and has Packaging.cmake install it. Without help2man
# and gzip, when the programs cannot run here (cross builds), or in sanitizer and fuzz builds
# (whose programs may report leaks at exit), there are none: scripts/check-package.sh installs
# help2man first.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(SERVO_MAN_PAGES OFF)
if(UNIX AND NOT CMAKE_CROSSCOMPILING AND NOT SERVO_SANITIZE AND NOT SERVO_FUZZ AND HELP2MAN AND GZIP)
    set(SERVO_MAN_PAGES ON)
else()
    message(STATUS "No manual pages: they need help2man and gzip, and programs that run here without a sanitizer")
endif()

function(servo_add_man_page target description)
    if(NOT SERVO_MAN_PAGES)
        return()
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
    set(extra ${PROJECT_SOURCE_DIR}/packaging/man/${target}.h2m)
    set(include_extra)
    set(depends ${target})
    if(EXISTS ${extra})
        set(include_extra --include=${extra})
        list(APPEND depends ${extra})
    endif()
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --source=servo-programmer
                "--name=${description}" ${include_extra} --output=${page} $<TARGET_FILE:${target}>
        COMMAND ${GZIP} -9nf ${page}
        DEPENDS ${depends}
        COMMENT "Generating the man page of ${target}"
        VERBATIM)
    add_custom_target(${target}_man_page ALL DEPENDS ${page}.gz)
    set_property(GLOBAL APPEND PROPERTY SERVO_MAN_PAGES ${page}.gz)
endfunction()
