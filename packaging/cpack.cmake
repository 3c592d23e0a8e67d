# CPack's settings: the Debian package, the archives and the source package.

# Packages, made by cpack in a package build (the package presets): a Debian package and an RPM of the
# hardened, dynamically linked program; a .tar.gz, or a ZIP for Windows, of the static one, each
# unpacking into one folder named for the package. packaging/components.cmake picks the parts of each.
set(CPACK_PACKAGE_VENDOR "The program1 authors")
set(CPACK_PACKAGE_VERSION "${program1_version}")
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${homepage}")
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROGRAM1_DEBUG_SYMBOL_PACKAGES ${debug_symbol_packages})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/components.cmake)
# The modes in every package, whatever the builder's umask: install() gives files 0644 and programs 0755,
# but the folders it makes, and the .deb's own members, follow the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/fixed_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/fixed_deb_member_modes.cmake
                             ${PROJECT_SOURCE_DIR}/packaging/debug_symbol_package.cmake)
set(CPACK_PROGRAM1_BUILD_DIR ${PROJECT_BINARY_DIR})
set(CPACK_PROGRAM1_PACKAGES ${PROGRAM1_PACKAGES})
set(CPACK_PROGRAM1_SOURCE_DATE_EPOCH ${source_date_epoch})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
elseif(PROGRAM1_STATIC)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from what the program links, by dpkg-shlibdeps
# A source package (the package_source target): one .tar.gz of what git tracks at the commit, that
# carries the date of its sources for reproducible builds and its version (packaging/components.cmake).
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_PROGRAM1_SOURCE_DIR ${PROJECT_SOURCE_DIR})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/source_package.cmake CONTENT [[
set(SOURCE_DATE_EPOCH "@source_date_epoch@")
set(VERSION "@program1_version@")
set(RELEASE "@PROJECT_VERSION@")
set(VERSION_DATE "@version_date@")
set(NAME "@PROJECT_NAME@")
set(MAINTAINER "@maintainer@")
set(TRACKED "@PROJECT_BINARY_DIR@/tracked-sources")
include("${TRACKED}/packaging/source_package.cmake")
]] @ONLY)
set(CPACK_SOURCE_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/source_package.cmake)
include(CPack)

# The Debian debug-symbol package named as Debian names it, after cpack (a step of the package workflow).
if(NOT WIN32)
  add_custom_target(debian_names
    COMMAND ${CMAKE_COMMAND} -DDIR=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/packaging/debian_names.cmake
    VERBATIM)
endif()
