# Read by cpack for each package it makes: which parts of the install go into it. The Debian package
# takes the program with its manual and its own files under /usr/share; the archives take the program
# with README.md, CHANGELOG.md and LICENSE.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(package_part debian)
else()
  set(package_part archive)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_PROGRAM1_BUILD_DIR};program1;program;/"
    "${CPACK_PROGRAM1_BUILD_DIR};program1;${package_part};/")
