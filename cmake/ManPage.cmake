# servo_add_man_page(<target> <one-line description>)
# Makes the man page of an executable from its --help and --version with help2man at build
# time, compressed as Debian installs man pages (section 1), and has Packaging.cmake install it.
# Without help2man the build goes on without the page.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN OR NOT GZIP)
    message(WARNING "help2man or gzip not found: the programs get no man pages")
endif()

function(servo_add_man_page target description)
    if(NOT HELP2MAN OR NOT GZIP)
        return()
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${HELP2MAN} --no-info --section=1 --source=servo-programmer "--name=${description}"
                --output=${page} $<TARGET_FILE:${target}>
        COMMAND ${GZIP} -9nf ${page}
        DEPENDS ${target}
        COMMENT "Generating the man page of ${target}"
        VERBATIM)
    add_custom_target(${target}_man_page ALL DEPENDS ${page}.gz)
    set_property(GLOBAL APPEND PROPERTY SERVO_MAN_PAGES ${page}.gz)
endfunction()
