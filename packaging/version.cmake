# The sources' date and the version a build says, from the environment, the source package or git.

# One date for everything a build stamps, so that two builds of the same sources are byte for byte the
# same: SOURCE_DATE_EPOCH when it is set, else the date a source archive carries in its SOURCE_DATE_EPOCH
# file, else the last commit's. Git is asked to trust this one clone for its questions here, so that a
# clone owned by another user (a root build of one's own clone) still gives its date and version.
set(git git -c "safe.directory=${PROJECT_SOURCE_DIR}" -C "${PROJECT_SOURCE_DIR}")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH")
  file(STRINGS "${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH" source_date_epoch LIMIT_COUNT 1)
else()
  execute_process(COMMAND ${git} log -1 --format=%ct RESULT_VARIABLE git_result
                  OUTPUT_VARIABLE source_date_epoch ERROR_VARIABLE git_complaint
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT git_complaint)
    set(git_complaint "git cannot be run (${git_result}); is it installed?")  # the Debian package git
  endif()
endif()
if(NOT source_date_epoch MATCHES "^[0-9]+$")
  string(CONCAT no_date_reason "no SOURCE_DATE_EPOCH in the environment, no SOURCE_DATE_EPOCH file "
                "beside the sources, and no date from git: ${git_complaint}")
  if(PROGRAM1_PACKAGES)
    message(FATAL_ERROR "A package build needs a date for what it stamps, and there is none: ${no_date_reason}. "
                        "Set SOURCE_DATE_EPOCH (seconds since 1970) and configure again.")
  endif()
  message(WARNING "What this build stamps is dated 1 January 1970: ${no_date_reason}.")
  set(source_date_epoch 0)
endif()
set(ENV{SOURCE_DATE_EPOCH} "${source_date_epoch}")

# The version a build says. The commit that releases a version dates it in CHANGELOG.md ("## [1.2.0] -
# 2026-12-16") and names it in project() above; a build from a commit past it says how far past, as git
# describe counts: 1.2.0+git3.abc1234 is three commits on, at abc1234, the same for every build of that
# commit, so that no package carries a released version with changes its notes lack; a tree with
# uncommitted changes adds "dirty" (1.2.0+git3.abc1234.dirty, 1.2.0+dirty). A source package
# carries the version it was made with in its VERSION file. Sources with neither (no git, or a copy without
# its .git) cannot tell how far past the release they are: they say "unknown" (1.2.0+unknown), and no
# package is made of them.
if(EXISTS "${PROJECT_SOURCE_DIR}/VERSION")
  file(STRINGS "${PROJECT_SOURCE_DIR}/VERSION" program1_version LIMIT_COUNT 1)
else()
  set(program1_version "${PROJECT_VERSION}")
  execute_process(COMMAND ${git} log -1 --format=%H "-G^## \\[${PROJECT_VERSION}\\] - " -- CHANGELOG.md
                  OUTPUT_VARIABLE release_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT release_commit)
    execute_process(COMMAND ${git} rev-parse --git-dir RESULT_VARIABLE git_result
                    OUTPUT_QUIET ERROR_VARIABLE git_complaint ERROR_STRIP_TRAILING_WHITESPACE)
    if(git_result EQUAL 0)
      set(git_complaint "the commit that dates ${PROJECT_VERSION} in CHANGELOG.md is not in this clone's "
                        "history (a shallow clone?)")
    elseif(NOT git_complaint)
      set(git_complaint "git cannot be run (${git_result}); is it installed?")
    endif()
    set(program1_version "${PROJECT_VERSION}+unknown")
    if(PROGRAM1_PACKAGES)
      message(FATAL_ERROR "A package carries the version of its sources, and these cannot tell it: they are "
                          "no source package (no VERSION file) and git does not know them: ${git_complaint}. "
                          "Make packages from a git clone or from the source package.")
    endif()
    message(WARNING "This build says version ${program1_version}: its sources are no source package (no "
                    "VERSION file), and git cannot tell how far past the release ${PROJECT_VERSION} they are: "
                    "${git_complaint}")
  else()
    execute_process(COMMAND ${git} rev-list --count "${release_commit}..HEAD"
                    OUTPUT_VARIABLE commits_past OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${git} rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE head_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commits_past GREATER 0)
      set(program1_version "${PROJECT_VERSION}+git${commits_past}.${head_commit}")
    endif()
  endif()
  # A tree with uncommitted changes to what git tracks says so, as git describe --dirty does, so that no
  # build passes for the commit it differs from (judged when the build is configured).
  execute_process(COMMAND ${git} status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE uncommitted OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(uncommitted)
    if(program1_version MATCHES "\\+")
      string(APPEND program1_version ".dirty")
    else()
      string(APPEND program1_version "+dirty")
    endif()
  endif()
endif()

string(TIMESTAMP version_date "%Y-%m-%d" UTC)  # the day of the sources' date
