# Read by cpack for each package it makes: which parts of the install go into it. The Debian package
# takes the program with its manual and its copyright and changelog; the archives the program with
# README.md, CHANGELOG.md, LICENSE and THIRD-PARTY-NOTICES. (The RPM is built from its spec by rpmbuild.)
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_PROGRAM1_SOURCE_DATE_EPOCH}")  # every date in the packages
if(CPACK_INSTALLED_DIRECTORIES)
  # The source package: what git tracks at the commit (git archive), and the files
  # packaging/source_package.cmake adds (its date, its version, the RPM's spec); nothing else that lies in the clone (a results file of the quick start, a fuzzer's finding, a build folder).
  set(tracked "${CPACK_PROGRAM1_BUILD_DIR}/tracked-sources")
  file(REMOVE_RECURSE "${tracked}")
  file(MAKE_DIRECTORY "${tracked}")
  execute_process(
    COMMAND sh -c [[git -c "safe.directory=$0" -c tar.umask=022 -C "$0" archive --format=tar HEAD | tar -x -p -C "$1"]]
            "${CPACK_PROGRAM1_SOURCE_DIR}" "${tracked}"
    RESULT_VARIABLE failed ERROR_VARIABLE complaint)
  if(failed)
    message(FATAL_ERROR "A source package is made from what git tracks, and git could not give it: ${complaint}")
  endif()
  set(CPACK_INSTALLED_DIRECTORIES "${tracked};/")
  set(CPACK_INSTALL_SCRIPTS "${CPACK_SOURCE_INSTALL_SCRIPTS}")
  return()
endif()
if(NOT CPACK_PROGRAM1_PACKAGES)
  message(FATAL_ERROR
    "This build is not a package build, and its program is not the one a package holds. Make the "
    "packages with: cmake --workflow --preset package (the .deb and the RPMs), archive (the .tar.gz) or "
    "windows-package (the ZIP).")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
  set(package_part debian)
else()
  set(package_part archive)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CPACK_PROGRAM1_BUILD_DIR};program1;program;/"
    "${CPACK_PROGRAM1_BUILD_DIR};program1;${package_part};/")
# The debug symbols of the package build go to a package of their own, made as Debian makes it: a
# program1-dbgsym .ddeb split out by cpack (and made again by packaging/debug_symbol_package.cmake), which
# strips the program it packages.
if(CPACK_PROGRAM1_DEBUG_SYMBOL_PACKAGES AND package_part STREQUAL "debian")
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
endif()
