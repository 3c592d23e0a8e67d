# The Debian package built with the flags Debian builds its packages with: dpkg-buildflags', with every
# hardening feature (as a package's debian/rules asks with DEB_BUILD_MAINT_OPTIONS=hardening=+all), and no
# optimisation level of the Release build's own over them (the release preset keeps its own).
find_program(PROGRAM1_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT PROGRAM1_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "The Debian package is built with the flags of dpkg-buildflags, which this machine lacks "
                      "(the Debian package dpkg-dev).")
endif()
foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${PROGRAM1_DPKG_BUILDFLAGS} --get ${flags}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE debian_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
set(CMAKE_CXX_FLAGS_RELEASE -DNDEBUG)
