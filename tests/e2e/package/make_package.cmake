# Makes the Debian package of the build folder BUILD_DIR in PACKAGE_DIR,
# which then holds that package and no other.
file(REMOVE_RECURSE ${PACKAGE_DIR})
# cpack first brings the build up to date, which takes long only when it is
# not.
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${PACKAGE_DIR}
                WORKING_DIRECTORY ${BUILD_DIR} COMMAND_ERROR_IS_FATAL ANY)
