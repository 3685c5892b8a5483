# GoogleTest built from its sources with the project's compiler, for builds where no installed
# GTest fits the compiler (a cross build; Debian's libgtest-dev ships the sources in
# /usr/src/googletest). Gives the same targets as find_package(GTest): GTest::gtest,
# GTest::gtest_main, GTest::gmock.
if(NOT EXISTS "${SERVO_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "SERVO_GTEST_SOURCE_DIR (${SERVO_GTEST_SOURCE_DIR}) holds no GoogleTest sources")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# Their code gets the project's code generation options, but its warnings are not errors here.
get_directory_property(_servo_saved_options COMPILE_OPTIONS)
set(_servo_gtest_options ${_servo_saved_options})
list(REMOVE_ITEM _servo_gtest_options -Werror)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_servo_gtest_options}")
add_subdirectory(${SERVO_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_servo_saved_options}")
