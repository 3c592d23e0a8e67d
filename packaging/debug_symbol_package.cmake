# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS): the Debian debug-symbol package
# (cpack's .ddeb; the workflow names it .deb afterwards, packaging/debian_names.cmake) made again with
# dpkg-deb, as Debian's own are made. cpack 3.25 lists in its md5sums the path
# where it staged the symbols, not where they are installed, and leaves the symbols file executable; and
# a -dbgsym package's documents are its program's, through a link, as dh_strip makes it.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "/${CPACK_PACKAGE_NAME}-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE symbols "${tree}/usr/lib/debug/*")
  file(CHMOD ${symbols} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  execute_process(
    COMMAND sh -c [[cd "$0" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums &&
                    chmod -R u=rwX,go=rX .]] "${tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  # dpkg-deb dates every member SOURCE_DATE_EPOCH, which cpack has in its environment.
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
