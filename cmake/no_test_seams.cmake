# Fails when PROGRAM holds the names of the test seams' environment variables, which only the tests' own
# program, WITH_SEAMS, may hold (it must, or the look proves nothing).
foreach(seam PROGRAM1_TEST_STOP PROGRAM1_TEST_BUFFER_LIMIT)
  file(STRINGS "${WITH_SEAMS}" found REGEX "${seam}")
  if(NOT found)
    message(FATAL_ERROR "the tests' program does not hold ${seam}: the look for it proves nothing")
  endif()
  file(STRINGS "${PROGRAM}" found REGEX "${seam}")
  if(found)
    message(FATAL_ERROR "${PROGRAM} holds the test seam ${seam}")
  endif()
endforeach()
