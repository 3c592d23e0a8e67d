# Run by cpack as it stages the source package (CPACK_INSTALL_SCRIPTS), beside what git tracks at the
# commit (TRACKED): the date of the sources (SOURCE_DATE_EPOCH), their version (VERSION), and the RPM's
# spec, packaging/program1.spec, written from packaging/program1.spec.in with the versions, the
# description and the RPM changelog made from CHANGELOG.md. Each file is 0644 whatever the umask.
# The build writes SOURCE_DATE_EPOCH, VERSION, RELEASE, VERSION_DATE, NAME, MAINTAINER and TRACKED
# before it includes this file.
set(staged "${CMAKE_INSTALL_PREFIX}")
file(WRITE "${staged}/SOURCE_DATE_EPOCH" "${SOURCE_DATE_EPOCH}\n")
file(WRITE "${staged}/VERSION" "${VERSION}\n")

set(rpm_changelog "${TRACKED}.rpm-changelog")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${TRACKED}/CHANGELOG.md" "-DRPM=${rpm_changelog}" "-DNAME=${NAME}"
          "-DMAINTAINER=${MAINTAINER}" -DRPM_RELEASE=1 "-DRELEASE=${RELEASE}" "-DVERSION=${VERSION}"
          "-DVERSION_DATE=${VERSION_DATE}" -P "${TRACKED}/packaging/changelogs.cmake"
  COMMAND_ERROR_IS_FATAL ANY)
file(READ "${rpm_changelog}" CHANGELOG)
file(REMOVE "${rpm_changelog}")
string(REPLACE "+" "^" RPM_VERSION "${VERSION}")  # as changelogs.cmake says it in the RPM changelog
string(REGEX REPLACE "\n$" "" CHANGELOG "${CHANGELOG}")
file(READ "${TRACKED}/packaging/description.txt" DESCRIPTION)
string(REGEX REPLACE "\n$" "" DESCRIPTION "${DESCRIPTION}")
configure_file("${TRACKED}/packaging/program1.spec.in" "${staged}/packaging/program1.spec" @ONLY)

file(CHMOD "${staged}/SOURCE_DATE_EPOCH" "${staged}/VERSION" "${staged}/packaging/program1.spec"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
