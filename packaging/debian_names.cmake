# Run by the package workflow after cpack (the `debian_names` target): gives the Debian debug-symbol
# package the name Debian gives it, program1-dbgsym_VERSION_ARCH.deb; cpack names it .ddeb, as Ubuntu
# does, and copies it into the build folder only after its own scripts have run.
# cmake -DDIR=BUILD_FOLDER -P debian_names.cmake
file(GLOB made "${DIR}/*-dbgsym_*.ddeb")
foreach(package IN LISTS made)
  string(REGEX REPLACE "\\.ddeb$" ".deb" debian_name "${package}")
  file(RENAME "${package}" "${debian_name}")
  message(STATUS "Named as Debian names it: ${debian_name}")
endforeach()
