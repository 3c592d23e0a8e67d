# The README the archives hold (the .tar.gz and the Windows ZIP): the project's own, with the quick start
# and the manual page of an unpacked archive in place of a clone's, so that every command and link in it
# works in the folder the archive unpacks to. Each part it replaces must stand in README.md as written
# here; configuring says which does not.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md archive_readme)

# Replaces, in archive_readme, the text from `from` up to `to` (which stays) by `by`.
function(replace_in_archive_readme from to by)
  string(FIND "${archive_readme}" "${from}" start)
  string(FIND "${archive_readme}" "${to}" end)
  if(start EQUAL -1 OR end LESS start)
    message(FATAL_ERROR "The archives' README is made from README.md, which no longer holds \"${from}\" "
                        "before \"${to}\": packaging/archive_readme.cmake must follow it.")
  endif()
  string(SUBSTRING "${archive_readme}" 0 ${start} before)
  string(SUBSTRING "${archive_readme}" ${end} -1 after)
  set(archive_readme "${before}${by}${after}" PARENT_SCOPE)
endfunction()

if(WIN32)
  string(CONCAT quick_start
    "## Quick start\n\n"
    "This archive holds the program, built for 64-bit Windows and ready to run. In a console, in the\n"
    "folder the archive unpacked to, start it (it writes `morvinta.txt` in the directory you start it\n"
    "from):\n\n"
    "```bat\nbin\\program1.exe\n```\n\n"
    "`bin\\program1.exe /?` shows its options. This README and the pages under `doc\\` are its manual; to\n"
    "build it from its sources, or run its tests, take the project's source package or a clone of it.\n\n")
  string(CONCAT manual_line
    "- What changed from one version to the next, [`CHANGELOG.md`](CHANGELOG.md). (The manual page is\n"
    "  in the project's sources and the other packages; this README and the pages above say the same.)\n")
else()
  string(CONCAT quick_start
    "## Quick start\n\n"
    "This archive holds the program, built for Linux on ${CMAKE_SYSTEM_PROCESSOR}, statically linked and ready\n"
    "to run. In the folder the archive unpacked to, start it (it writes `morvinta.txt` in the directory\n"
    "you start it from), and read its manual page:\n\n"
    "```sh\nbin/program1\nman -l share/man/man1/program1.1.gz\n```\n\n"
    "To install it, copy `bin/program1` to a folder on your `PATH` (such as `/usr/local/bin`) and\n"
    "`share/man/man1/program1.1.gz` to `/usr/local/share/man/man1`. To build it from its sources, or run\n"
    "its tests, take the project's source package or a clone of it.\n\n")
  string(CONCAT manual_line
    "- The manual page, [`share/man/man1/program1.1.gz`](share/man/man1/program1.1.gz)\n"
    "  (`man -l share/man/man1/program1.1.gz`), and what changed from one version to the next,\n"
    "  [`CHANGELOG.md`](CHANGELOG.md).\n")
endif()
replace_in_archive_readme("## Quick start\n" "## A session\n" "${quick_start}")
replace_in_archive_readme("- The manual page, [`doc/program1.1`]" "\n## License" "${manual_line}")
file(WRITE ${PROJECT_BINARY_DIR}/archive/README.md "${archive_readme}")
