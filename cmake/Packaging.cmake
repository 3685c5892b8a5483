# Installation layout and the Debian package.
#
#   cmake --install build               the tool, the demo, the desktop entry, the AppStream
#                                       metadata, the icon, the manual pages, the udev rule and
#                                       the copyright and changelog files
#   cd build && cpack -G DEB            servo-programmer_<version>_<arch>.deb
#   scripts/check-package.sh            builds the package and runs Debian's checks on it
#
# Included from the top CMakeLists.txt after the executables are defined. A new executable
# gets an install() line and a servo_add_man_page() call here, and an .h2m file in
# packaging/man/; scripts/check-package.sh then finds anything missing.

include(GNUInstallDirs)

set(SERVO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The udev rule goes where udev reads the rules of installed packages. Relative paths are under
# the install prefix, so only a /usr prefix (the package) puts it where udev looks; an install
# into /usr/local can pass -DSERVO_UDEV_RULES_DIR=/etc/udev/rules.d instead.
set(SERVO_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "Where the adapter's udev rule is installed")
set(SERVO_PACKAGE_MAINTAINER "Servo Programmer developers <servo-programmer@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

install(TARGETS servo-programmer servo-programmer-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The copyright file and the changelog, where Debian keeps them for every package.
set(SERVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/servo-programmer)
install(FILES ${SERVO_PACKAGING_DIR}/copyright DESTINATION ${SERVO_DOC_DIR})

# Manual pages, made by help2man from each program's --help and --version (which the programs
# answer without a display), with the extra sections of packaging/man/<program>.h2m, and
# compressed as Debian wants them. Without help2man and gzip, when the programs cannot run here
# (cross builds), or in sanitizer builds (whose programs may report leaks at exit), there are
# none: scripts/check-package.sh installs help2man first.
find_program(SERVO_HELP2MAN help2man)
find_program(SERVO_GZIP gzip)
set(SERVO_MAN_PAGES OFF)
if(UNIX AND NOT CMAKE_CROSSCOMPILING AND NOT SERVO_SANITIZE AND NOT SERVO_FUZZ AND SERVO_HELP2MAN AND SERVO_GZIP)
    set(SERVO_MAN_PAGES ON)
else()
    message(STATUS "No manual pages: they need help2man and gzip, and programs that run here without a sanitizer")
endif()

function(servo_add_man_page target summary)
    if(NOT SERVO_MAN_PAGES)
        return()
    endif()
    set(extra ${SERVO_PACKAGING_DIR}/man/${target}.h2m)
    set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND ${SERVO_HELP2MAN} --no-info --no-discard-stderr --name=${summary} --include=${extra}
                --output=${page} $<TARGET_FILE:${target}>
        COMMAND ${SERVO_GZIP} -9nf ${page}
        DEPENDS ${target} ${extra}
        COMMENT "Manual page of ${target}"
        VERBATIM)
    add_custom_target(${target}-man ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

servo_add_man_page(servo-programmer "program digital RC servos through their USB adapter")
servo_add_man_page(servo-programmer-demo "the servo programmer with a simulated adapter")

if(UNIX AND SERVO_GZIP)
    set(SERVO_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
    add_custom_command(OUTPUT ${SERVO_CHANGELOG}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
        COMMAND ${SERVO_GZIP} -9nc ${SERVO_PACKAGING_DIR}/changelog > ${SERVO_CHANGELOG}
        DEPENDS ${SERVO_PACKAGING_DIR}/changelog
        VERBATIM)
    add_custom_target(servo-changelog ALL DEPENDS ${SERVO_CHANGELOG})
    install(FILES ${SERVO_CHANGELOG} DESTINATION ${SERVO_DOC_DIR})
endif()

if(UNIX AND NOT APPLE)
    install(FILES ${SERVO_PACKAGING_DIR}/servo-programmer.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${SERVO_PACKAGING_DIR}/org.example.servo_programmer.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${SERVO_PACKAGING_DIR}/servo-programmer.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(FILES ${SERVO_PACKAGING_DIR}/70-servo-programmer.rules DESTINATION ${SERVO_UDEV_RULES_DIR})
endif()

# CPack: a Debian package whose dependencies dpkg-shlibdeps works out from the binaries.
set(CPACK_PACKAGE_NAME "servo-programmer")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Servo Programmer developers")
set(CPACK_PACKAGE_CONTACT ${SERVO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# The long description, in lines short enough for package managers to show unwrapped.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A desktop tool that programs digital RC servos through their USB HID\n"
    "programming adapter: it recognises the servo and its family, shows its\n"
    "identity, reads, edits and writes its parameters, restores its defaults,\n"
    "saves and opens parameter files, imports service dumps and updates the\n"
    "servo's firmware.\n"
    "\n"
    "The package also contains servo-programmer-demo, the same window with a\n"
    "simulated adapter, and a udev rule that gives the user logged in at the\n"
    "machine access to the adapter.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SERVO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${SERVO_PACKAGING_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
