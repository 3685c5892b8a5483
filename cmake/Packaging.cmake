# Installation layout and the Debian package.
#
#   cmake --install build               the tool, the demo and the command-line tool with their
#                                       manual pages, the bash completion, the desktop entry, the
#                                       AppStream metadata, the icon, the udev rule and the
#                                       copyright and changelog files
#   cd build && cpack -G DEB            servo-programmer_<version>_<arch>.deb
#   scripts/check-package.sh            builds the package and runs Debian's checks on it
#
# Included from the top CMakeLists.txt after the executables are defined. A new executable
# gets an install() line here, a servo_add_man_page() call beside it (cmake/ManPage.cmake) and
# an .h2m file in packaging/man/; scripts/check-package.sh then finds anything missing.

include(GNUInstallDirs)

set(SERVO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The udev rule goes where udev reads the rules of installed packages. Relative paths are under
# the install prefix, so only a /usr prefix (the package) puts it where udev looks; an install
# into /usr/local can pass -DSERVO_UDEV_RULES_DIR=/etc/udev/rules.d instead.
set(SERVO_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "Where the adapter's udev rule is installed")
set(SERVO_PACKAGE_MAINTAINER "Servo Programmer developers <servo-programmer@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

install(TARGETS servo-programmer servo-programmer-demo servo-programmer-cli
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(_man_pages GLOBAL PROPERTY SERVO_MAN_PAGES) # cmake/ManPage.cmake
if(_man_pages)
    install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The copyright file and the changelog, where Debian keeps them for every package.
set(SERVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/servo-programmer)
install(FILES ${SERVO_PACKAGING_DIR}/copyright DESTINATION ${SERVO_DOC_DIR})

find_program(SERVO_GZIP gzip)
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
    install(FILES ${SERVO_PACKAGING_DIR}/servo-programmer-cli.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME servo-programmer-cli)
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
    "The package also contains servo-programmer-cli, every command of the\n"
    "window from the command line with settings as JSON or text;\n"
    "servo-programmer-demo, the same window with a simulated adapter; and a\n"
    "udev rule that gives the user logged in at the machine access to the\n"
    "adapter.")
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
