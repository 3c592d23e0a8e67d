# Stands in for the tests when GoogleTest was not found, so that running the tests fails and says why.
message(FATAL_ERROR "The tests were not built: GoogleTest was not found. "
                    "Install it (Debian: apt-get install libgtest-dev) and configure again.")
