# Read by ctest once the tests are found: labels the tests that need root or strace, by name.
foreach(test IN LISTS results_file_tests_TESTS write_faults_tests_TESTS held_output_tests_TESTS signal_tests_TESTS
                       last_words_tests_TESTS)
  set(labels program)
  if(test MATCHES "^Table/Plant\\.|^InjectedFault\\.(ALinkPlanted|WhatIsPutInPlace)|^DropFolder\\.|^WriteFaults\\.AFileThatMayBeWrittenButNotRead|^HeldOutput\\.AFullDisk|LastWordsOnlyWhereAsked\\..*/(ABlockDevice|AnotherUsersFullPipe)")
    list(APPEND labels root)
  endif()
  if(test MATCHES "^InjectedFault\\.|^DropFolder\\.|^EndingSignals\\.(AtTheLastSystemCall|ASecondThatComesInTheFirstsHandler|DuringDatesTakenAtOnce)")
    list(APPEND labels strace)
  endif()
  set_tests_properties("${test}" PROPERTIES LABELS "${labels}")
endforeach()
