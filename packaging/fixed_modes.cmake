# Run by cpack before it makes each package (CPACK_PRE_BUILD_SCRIPTS): every folder of what the package
# takes is 0755, whatever the umask of the user who builds it (install() gives files 0644 and programs
# 0755 itself, but the folders cpack makes for the staging tree follow the umask).
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}" LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
