# Run by an install before it puts anything in place: notes in PROGRAM1_FOLDERS_LIST each folder of
# PROGRAM1_INSTALL_FOLDERS (relative to the prefix), and each folder above it, that does not exist yet, so
# that the uninstall target removes the folders this install made, and only those. Folders noted by an
# earlier install from the same build stay noted.
set(noted "")
if(EXISTS "${PROGRAM1_FOLDERS_LIST}")
  file(STRINGS "${PROGRAM1_FOLDERS_LIST}" noted)
endif()
foreach(folder IN LISTS PROGRAM1_INSTALL_FOLDERS)
  if(IS_ABSOLUTE "${folder}")
    set(path "${folder}")
  else()
    set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  # Paths as the install manifest names them, without DESTDIR; looked for under it.
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
    list(APPEND noted "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES noted)
list(JOIN noted "\n" lines)
file(WRITE "${PROGRAM1_FOLDERS_LIST}" "${lines}\n")
