# The RPMs, built as Fedora builds them, from the spec the source package holds: `rpm` (a step of the
# package workflow) makes the source package and then, with rpmbuild (packaging/rpmbuild.sh), the source
# RPM and from it the RPM, its debuginfo and its debugsource, all in this build's folder, dated as every other
# package by SOURCE_DATE_EPOCH. Where the build dependencies are not RPMs (Debian), rpmbuild cannot check
# them and is told not to; the tests in the spec's %check find what they lack as they run.
option(PROGRAM1_RPM_CHECK "Run the tests in the RPM's build (the spec's %check)" ON)
if(debug_symbol_packages)
  find_program(PROGRAM1_RPMBUILD rpmbuild)
  find_program(PROGRAM1_EU_STRIP eu-strip)  # rpmbuild's find-debuginfo splits the symbols with it
  if(PROGRAM1_RPMBUILD AND PROGRAM1_EU_STRIP)
    set(rpmbuild_options --define "packager ${maintainer}")
    # An RPM system has rpm itself in its database of packages. Debian's rpm keeps a database of its own
    # in the user's home, which a query would create: it is asked only if it is there.
    execute_process(COMMAND rpm --eval "%{_dbpath}" OUTPUT_VARIABLE rpm_database OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(not_an_rpm_system ON)
    if(IS_DIRECTORY "${rpm_database}")
      execute_process(COMMAND rpm -q --quiet rpm RESULT_VARIABLE not_an_rpm_system OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(not_an_rpm_system)
      list(APPEND rpmbuild_options --nodeps)
    endif()
    if(NOT PROGRAM1_RPM_CHECK)
      list(APPEND rpmbuild_options --without check)
    endif()
    set(rpm_command
      COMMAND ${CMAKE_CPACK_COMMAND} --config CPackSourceConfig.cmake
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${source_date_epoch}
              ${PROJECT_SOURCE_DIR}/packaging/rpmbuild.sh
              ${PROJECT_BINARY_DIR}/${CPACK_SOURCE_PACKAGE_FILE_NAME}.tar.gz ${PROJECT_BINARY_DIR}
              ${rpmbuild_options})
  else()
    # A machine for Debian packages alone still finishes the workflow: the RPMs are left out, and said so.
    set(lacking)
    if(NOT PROGRAM1_RPMBUILD)
      list(APPEND lacking rpmbuild)
    endif()
    if(NOT PROGRAM1_EU_STRIP)
      list(APPEND lacking eu-strip)
    endif()
    list(JOIN lacking " and " lacking)
    string(CONCAT left_out "The RPMs were left out: rpmbuild and eu-strip make them (the Debian packages rpm "
                           "and elfutils), and this machine lacks ${lacking}.")
    set(rpm_command COMMAND ${CMAKE_COMMAND} -E echo "${left_out}")
  endif()
  add_custom_target(rpm ${rpm_command} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
endif()
