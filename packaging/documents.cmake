# What the packages hold besides the program: the notices of what is linked into the static program,
# the guide beside the README, the manual page and the Debian changelog, each for the components that
# take it.

# The licenses of the libraries a static program holds, as Debian distributes them: the C and C++
# runtimes, and on Windows mingw-w64's runtime and winpthreads.
if(WIN32)
  set(linked_in
    "The mingw-w64 runtime and winpthreads (Debian package mingw-w64-x86-64-dev)"
    /usr/share/doc/mingw-w64-x86-64-dev/copyright
    "The GCC runtime libraries for mingw-w64: libstdc++ and libgcc (Debian package g++-mingw-w64-x86-64-posix)"
    /usr/share/doc/g++-mingw-w64-x86-64-posix/copyright)
else()
  set(linked_in
    "The GNU C Library (Debian package libc6)" /usr/share/doc/libc6/copyright
    "The GCC runtime libraries: libstdc++ and libgcc (Debian package libstdc++6)" /usr/share/doc/libstdc++6/copyright)
endif()
string(CONCAT notices
  "program1 is released under the MIT License: see LICENSE. The program in this archive is\n"
  "linked statically with the libraries below; their copyright and license texts follow, as\n"
  "Debian distributes them.\n")
while(linked_in)
  list(POP_FRONT linked_in library copyright_file)
  if(EXISTS "${copyright_file}")
    file(READ "${copyright_file}" copyright_text)
  else()
    set(copyright_text "(not found on the machine that built this archive: ${copyright_file})\n")
  endif()
  string(APPEND notices "\n\n==== ${library} ====\n\n${copyright_text}")
endwhile()
file(WRITE ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES "${notices}")
include(packaging/archive_readme.cmake)  # the README of an unpacked archive, in archive/README.md
install(FILES ${PROJECT_BINARY_DIR}/archive/README.md CHANGELOG.md LICENSE ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES
        DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
# The guide the README links to, beside it wherever the README goes.
set(guide_pages
  doc/code.md
  doc/dialogue.md
  doc/install.md
  doc/performance.md
  doc/platforms.md
  doc/proof.md
  doc/results-file.md)
install(FILES ${guide_pages} DESTINATION doc COMPONENT archive EXCLUDE_FROM_ALL)
# The same list, one page a line, for CI's expected listings of the packages.
list(JOIN guide_pages "\n" guide_page_lines)
file(WRITE ${PROJECT_BINARY_DIR}/guide-pages.txt "${guide_page_lines}\n")

if(NOT WIN32)
  # The Debian changelog, made from CHANGELOG.md; a build past the release gets an entry of its own for
  # the changes not yet released, dated as its sources are. (The source package's RPM spec gets its
  # changelog the same way.)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/debian-changelog
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DDEBIAN=${PROJECT_BINARY_DIR}/debian-changelog
            -DNAME=${PROJECT_NAME} "-DMAINTAINER=${maintainer}"
            -DRELEASE=${PROJECT_VERSION} -DVERSION=${program1_version} -DVERSION_DATE=${version_date}
            -P ${PROJECT_SOURCE_DIR}/packaging/changelogs.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/changelogs.cmake VERBATIM)
  # Makes `output`, a copy of `source` gzipped as Debian wants it (gzip -9n), in every build.
  function(gzipped source output)
    add_custom_command(OUTPUT ${output}
      COMMAND sh -c "gzip -9n -c '${source}' > '${output}'"
      DEPENDS ${source} VERBATIM)
  endfunction()
  gzipped(${PROJECT_SOURCE_DIR}/doc/program1.1 ${PROJECT_BINARY_DIR}/program1.1.gz)
  gzipped(${PROJECT_BINARY_DIR}/debian-changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_target(package_documents ALL
    DEPENDS ${PROJECT_BINARY_DIR}/program1.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/program1.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT rpm EXCLUDE_FROM_ALL)
  install(FILES ${guide_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc COMPONENT rpm EXCLUDE_FROM_ALL)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME}
          COMPONENT rpm EXCLUDE_FROM_ALL)
endif()
