// Runs the built program with its results file in a sticky directory that others may write (like /tmp, or
// a team's drop folder), where another user may have planted a link, a file, a FIFO or a hard link, and under
// faults a file system rarely gives (injected with strace): whatever the kernel's strictest protections would
// refuse is refused, with one warning and the results on the console; nothing else changes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "program_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace texts;
using namespace posix_program;

constexpr uid_t directory_owner = 65533;
constexpr uid_t other_user = 65534;

std::string refused(std::string_view why) {
    return "program1: warning: cannot open morvinta.txt for appending: " + std::string(why) +
           "; results are shown on the console only\n";
}

const std::string planted_link =
    refused("it is another user's link in a sticky directory that others may write");
const std::string another_users =
    refused("it belongs to another user in a sticky directory that others may write");
const std::string hard_links = refused("it has other hard links in a sticky directory that others may write");

void own(const fs::path& path, uid_t owner) {
    ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
}

// Two directories that other users may write to, one owned by a third user, as root sees them.
class SharedDirectory : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const fs::path& directory : {shared(), other_shared()}) {
            fs::create_directory(directory);
            own(directory, directory_owner);
            ASSERT_EQ(chmod(directory.c_str(), 01777), 0);
        }
    }

    fs::path shared() const { return work_dir() / "shared"; }
    fs::path other_shared() const { return work_dir() / "other-shared"; }
    fs::path in_shared() const { return shared() / "morvinta.txt"; }
    fs::path target() const { return work_dir() / "target"; }  // a file only root may use

    // Runs one date in the shared directory.
    Outcome run_one_date() { return run_on_file(shared(), input_file(mondays_input(1)), deadline); }
};

struct PlantCase {
    const char* name;
    mode_t directory_mode;
    std::function<void(const fs::path& name, const fs::path& target, const fs::path& other_shared)> plant;
    std::string warning;    // empty: the file is taken
    bool lines_in_target;   // the run's lines go to the target (otherwise to morvinta.txt itself, if taken)
    bool fifo_read = true;  // a FIFO planted has a reader
};

class Plant : public SharedDirectory, public testing::WithParamInterface<PlantCase> {};
PROGRAM1_NEEDS(Plant, "*", Need::root);  // files and directories of other owners

TEST_P(Plant, IsRefusedWhereTheKernelWouldRefuseIt) {
    const PlantCase& c = GetParam();
    write_file(target(), "");
    ASSERT_EQ(chmod(target().c_str(), 0600), 0);
    ASSERT_EQ(chmod(shared().c_str(), c.directory_mode), 0);
    // Links are relative: qemu's -L, under which the ARM builds are tested, maps "/" into its own tree.
    c.plant(in_shared(), target().lexically_relative(shared()), other_shared());
    const int fifo_reader = c.fifo_read && fs::is_fifo(fs::symlink_status(in_shared()))
                                ? open(in_shared().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                : -1;

    const Outcome outcome = run_one_date();
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.console, mondays_console(1));
    EXPECT_EQ(outcome.warnings, c.warning);
    if (c.lines_in_target) {
        EXPECT_EQ(read_file(target()), mondays_file(1));
    } else {
        EXPECT_EQ(read_file(target()), "");
        if (fs::is_regular_file(fs::symlink_status(in_shared()))) {
            EXPECT_EQ(read_file(in_shared()), c.warning.empty() ? mondays_file(1) : "");
        }
    }
    if (fifo_reader != -1) {
        EXPECT_EQ(read_to_end({fifo_reader}, deadline)[0], "");
        close(fifo_reader);
    }
}

// A link at `name` to `to`, owned by `owner`.
void link(const fs::path& name, const fs::path& to, uid_t owner) {
    fs::create_symlink(to, name);
    own(name, owner);
}

// A file at `name`, owned by `owner`.
void file(const fs::path& name, uid_t owner) {
    write_file(name, "");
    own(name, owner);
}

// A FIFO at `name` that everyone may use, owned by `owner`.
void fifo(const fs::path& name, uid_t owner) {
    ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
    own(name, owner);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Plant,
    testing::Values(
        PlantCase{"AnotherUsersLink", 01777, [](auto name, auto to, auto) { link(name, to, other_user); },
                  planted_link, false},
        PlantCase{"AnotherUsersDanglingLink", 01777,
                  [](auto name, auto, auto) { link(name, "/nonexistent-target", other_user); }, planted_link,
                  false},
        PlantCase{"OwnLink", 01777, [](auto name, auto to, auto) { link(name, to, 0); }, "", true},
        PlantCase{"DirectoryOwnersLink", 01777,
                  [](auto name, auto to, auto) { link(name, to, directory_owner); }, "", true},
        PlantCase{"AnotherUsersLinkWithoutTheStickyBit", 0777,
                  [](auto name, auto to, auto) { link(name, to, other_user); }, "", true},
        PlantCase{"AnotherUsersLinkWhereOnlyTheGroupMayWrite", 01775,
                  [](auto name, auto to, auto) { link(name, to, other_user); }, planted_link, false},
        PlantCase{"AnotherUsersLinkInAGroupsDropFolder", 01770,
                  [](auto name, auto to, auto) { link(name, to, other_user); }, planted_link, false},
        PlantCase{"AnotherUsersLinkToAFileOfTheirsThatEveryoneMayWrite", 01770,
                  [](auto name, auto to, auto) {
                      const fs::path planters_file = name.parent_path() / to;
                      own(planters_file, other_user);
                      ASSERT_EQ(chmod(planters_file.c_str(), 0666), 0);
                      link(name, to, other_user);
                  },
                  planted_link, false},
        PlantCase{"OwnLinkInAGroupsDropFolder", 01770, [](auto name, auto to, auto) { link(name, to, 0); },
                  "", true},
        PlantCase{"AnotherUsersLinkInAGroupsFolderWithoutTheStickyBit", 0770,
                  [](auto name, auto to, auto) { link(name, to, other_user); }, "", true},
        PlantCase{"AnotherUsersLinkFurtherAlongAChain", 01777,
                  [](auto name, auto to, auto other_shared) {
                      link(other_shared / "step", to, other_user);
                      link(name, (other_shared / "step").lexically_relative(name.parent_path()), 0);
                  },
                  planted_link, false},
        PlantCase{"TheDirectoryOwnersLinkFurtherAlongAChain", 01777,
                  [](auto name, auto to, auto other_shared) {
                      link(other_shared / "step", to, directory_owner);
                      link(name, (other_shared / "step").lexically_relative(name.parent_path()), 0);
                  },
                  "", true},
        PlantCase{"AnotherUsersFile", 01777, [](auto name, auto, auto) { file(name, other_user); },
                  another_users, false},
        PlantCase{"AnotherUsersFileWhereEveryoneButTheGroupMayWrite", 01757,
                  [](auto name, auto, auto) { file(name, other_user); }, another_users, false},
        PlantCase{"AnotherUsersFileWhereOnlyTheGroupMayWrite", 01770,
                  [](auto name, auto, auto) { file(name, other_user); }, another_users, false},
        PlantCase{"AnotherUsersFileWhereTheGroupMayWriteWithoutTheStickyBit", 0775,
                  [](auto name, auto, auto) { file(name, other_user); }, "", false},
        PlantCase{"AnotherUsersFileWhereOnlyTheOwnerMayWrite", 01755,
                  [](auto name, auto, auto) { file(name, other_user); }, "", false},
        PlantCase{"TheDirectoryOwnersFile", 01777, [](auto name, auto, auto) { file(name, directory_owner); },
                  "", false},
        PlantCase{"OwnFile", 01777, [](auto name, auto, auto) { file(name, 0); }, "", false},
        PlantCase{"AnotherUsersFifo", 01777, [](auto name, auto, auto) { fifo(name, other_user); },
                  another_users, false},
        PlantCase{"AnotherUsersFifoWithoutAReader", 01777,
                  [](auto name, auto, auto) { fifo(name, other_user); }, another_users, false, false},
        PlantCase{"AnotherUsersFifoWhereOnlyTheGroupMayWrite", 01775,
                  [](auto name, auto, auto) { fifo(name, other_user); }, another_users, false},
        PlantCase{"AHardLinkToARootOnlyFile", 01777,
                  [](auto name, auto to, auto) { fs::create_hard_link(name.parent_path() / to, name); },
                  hard_links, false},
        PlantCase{"AHardLinkWhereOnlyTheGroupMayWrite", 01770,
                  [](auto name, auto to, auto) { fs::create_hard_link(name.parent_path() / to, name); },
                  hard_links, false}),
    [](const testing::TestParamInfo<PlantCase>& param_info) { return std::string(param_info.param.name); });

// strace, for the faults it injects, on the program itself (not on an emulator running it).
class InjectedFault : public ProgramTest {
protected:
    void SetUp() override { ProgramTest::SetUp(); }

    // Returns: strace's words with `options` after its own; the program comes after them.
    static std::vector<std::string> strace(std::initializer_list<std::string> options) {
        std::vector<std::string> words = {"/usr/bin/strace", "-f", "-qq"};
        words.insert(words.end(), options);
        return words;
    }

    // Returns: strace's words for injecting `fault` into the calls on the results file.
    std::vector<std::string> inject(const std::string& fault) const {
        return strace({"-o", "/dev/null", "-P", results_path().string(), "-e", fault});
    }

    // Returns: strace's words for holding the first open of the results file for a second.
    static std::vector<std::string> hold_the_first_open() {
        return strace(
            {"-o", "/dev/null", "-P", "morvinta.txt", "-e", "inject=openat:delay_enter=1000000:when=1"});
    }

    // Returns: whether the program that `tracer` started is held in its open of the results file.
    static bool held_at_the_open(pid_t tracer) {
        const auto arguments = held_in(first_child(tracer), SYS_openat);
        return arguments && arguments->size() > 2 && ((*arguments)[2] & O_APPEND) != 0;
    }
};

const std::string not_saved_eio =
    "program1: warning: cannot save morvinta.txt: Input/output error; the results of this run may be lost\n";

PROGRAM1_NEEDS(InjectedFault, "*", Need::strace);
PROGRAM1_NEEDS(InjectedFault, "ALinkPlantedJustBeforeTheOpenIsNotFollowed",
               Need::root);  // another user's link
PROGRAM1_NEEDS(InjectedFault, "WhatIsPutInPlaceWhileTheOpenIsHeldIsJudgedAsOpened", Need::root);

TEST_F(InjectedFault, EachFailureIsToldOnceAndTheRunEndsAsUsual) {
    struct Case {
        const char* name;
        std::vector<std::string> strace_options;  // where "FILE" and "INPUT" stand for their paths
        std::string warnings;
        bool results_kept;  // the file holds the run's lines (otherwise nothing)
    };
    const Case cases[] = {
        {"FlushFails", {"-P", "FILE", "-e", "inject=fsync:error=EIO"}, not_saved_eio, true},
        {"FlushFailsOnAFileSystemTurnedReadOnly",
         {"-P", "FILE", "-e", "inject=fsync:error=EROFS"},
         "program1: warning: cannot save morvinta.txt: Read-only file system; the results of this run may be "
         "lost\n",
         true},
        {"CloseFails", {"-P", "FILE", "-e", "inject=close:error=EIO"}, not_saved_eio, true},
        {"CloseInterrupted", {"-P", "FILE", "-e", "inject=close:error=EINTR"}, "", true},
        // The file's fsync comes first, then its new directory's.
        {"TheDirectorysFlushFails", {"-e", "inject=fsync:error=EIO:when=2"}, not_saved_eio, true},
        {"NoSpaceAndThenAFailedFlush",
         {"-P", "FILE", "-e", "inject=write:error=ENOSPC", "-e", "inject=fsync:error=EIO"},
         "program1: warning: cannot write to morvinta.txt: No space left on device; results are shown on the "
         "console only\n",
         false},
        {"TheInputsReadInterrupted", {"-P", "INPUT", "-e", "inject=read:error=EINTR:when=1"}, "", true},
    };
    const fs::path input = input_file(mondays_input(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(results_path());
        std::vector<std::string> wrapper = strace({"-o", "/dev/null"});
        for (const std::string& option : c.strace_options) {
            wrapper.push_back(option == "FILE"    ? results_path().string()
                              : option == "INPUT" ? input.string()
                                                  : option);
        }
        const Outcome outcome = run_on_file(work_dir(), input, deadline, without_leak_check, wrapper);
        EXPECT_EQ(outcome.ending, exited(0));
        EXPECT_EQ(outcome.console, mondays_console(2));
        EXPECT_EQ(outcome.warnings, c.warnings);
        EXPECT_EQ(results(), c.results_kept ? mondays_file(2) : "");
    }
}

// A signal that comes with a failure of the results file (a write or the flush at its close): the file's
// one warning is still said, every date the console shows is in the file but the one it could not take, and
// the run dies by the signal. A small writer limit makes a write of the file for about every date.
TEST_F(InjectedFault, ASignalWithAFailureStillHasTheFailureTold) {
    struct Case {
        std::string fault;  // injected into the calls on the results file
        int signal_number;
        std::string warnings;
    };
    const std::string no_space =
        "program1: warning: cannot write to morvinta.txt: No space left on device; results are shown on the "
        "console only\n";
    std::vector<Case> cases;
    for (const int nth : {1, 2, 3, 5, 8}) {
        cases.push_back(
            {"inject=write:error=ENOSPC:signal=SIGINT:when=" + std::to_string(nth), SIGINT, no_space});
    }
    for (const int signal_number : {SIGTERM, SIGHUP}) {
        cases.push_back(
            {"inject=fsync:error=EIO:signal=" + std::string(sigabbrev_np(signal_number)) + ":when=1",
             signal_number, not_saved_eio});
    }
    constexpr int count = 10;
    const fs::path input = input_file(mondays_input(count));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove(results_path());
        const Outcome outcome = run_on_file(
            work_dir(), input, deadline,
            [] {
                without_leak_check();
                setenv("PROGRAM1_TEST_BUFFER_LIMIT", "200", 1);
            },
            inject(c.fault));
        EXPECT_EQ(outcome.ending, killed_by(c.signal_number));
        EXPECT_EQ(outcome.warnings, c.warnings);
        const std::string kept = results();
        const std::size_t kept_lines = count_of(kept, " falls on a Monday\n");
        const std::size_t shown = count_of(outcome.console, monday_1753_console);
        EXPECT_LE(shown, kept_lines + 1) << outcome.console;
        EXPECT_TRUE(mondays_console(count).starts_with(outcome.console)) << outcome.console;
        if (c.signal_number == SIGINT) {
            EXPECT_EQ(kept, mondays_lines(kept_lines));  // the write failed before the summary
        } else {
            EXPECT_EQ(kept, mondays_file(count));  // only the flush failed
        }
    }
}

TEST_F(InjectedFault, EveryHeldLineGoesToTheFileInOneWrite) {
    // 300 dates read in one block: their lines go in one write, so that another run appending meanwhile
    // lands before them or after them, never among them.
    const fs::path log = work_dir() / "writes";
    const Outcome outcome =
        run_on_file(work_dir(), input_file(mondays_input(300)), deadline, without_leak_check,
                    strace({"-e", "trace=write", "-P", results_path().string(), "-o", log.string()}));
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(results(), mondays_file(300));
    EXPECT_EQ(count_of(read_file(log), "write("), 1U) << read_file(log);
}

TEST_F(InjectedFault, TheRunThatCreatesTheFileFlushesItsDirectoryToo) {
    const fs::path log = work_dir() / "fsyncs";
    for (const bool creates : {true, false}) {
        SCOPED_TRACE(creates ? "creates the file" : "appends to it");
        const Outcome outcome =
            run_on_file(work_dir(), input_file(mondays_input(1)), deadline, without_leak_check,
                        strace({"-y", "-e", "trace=fsync", "-o", log.string()}));
        EXPECT_EQ(outcome.ending, exited(0));
        const std::string fsyncs = read_file(log);
        EXPECT_NE(fsyncs.find("<" + results_path().string() + ">) = 0"), std::string::npos) << fsyncs;
        EXPECT_EQ(fsyncs.find("<" + work_dir().string() + ">) = 0") != std::string::npos, creates) << fsyncs;
    }
}

TEST_F(InjectedFault, ALinkPlantedJustBeforeTheOpenIsNotFollowed) {
    ASSERT_EQ(chmod(work_dir().c_str(), 01777), 0);
    write_file(work_dir() / "target", "");
    // The open of the results file is held for a second; meanwhile the name is made another user's link.
    const PipedRun run(work_dir(), input_file(mondays_input(1)), without_leak_check, hold_the_first_open());
    ASSERT_TRUE(wait_until(run.child, held_at_the_open, deadline));
    fs::create_symlink(work_dir() / "target", results_path());
    own(results_path(), other_user);
    const std::vector<std::string> texts =
        read_to_end({run.console.read_end, run.warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(texts[0], mondays_console(1));
    EXPECT_EQ(texts[1], planted_link);
    EXPECT_EQ(read_file(work_dir() / "target"), "");
}

TEST_F(InjectedFault, WhatIsPutInPlaceWhileTheOpenIsHeldIsJudgedAsOpened) {
    ASSERT_EQ(chmod(work_dir().c_str(), 01777), 0);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> put_in_place;
    };
    const Case cases[] = {
        {"AnotherUsersFifo", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
        {"AnotherUsersNewFile", [](const fs::path& path) { write_file(path, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(results_path());
        // The first open of the results file is held for a second; meanwhile the name is taken.
        const PipedRun run(work_dir(), input_file(mondays_input(1)), without_leak_check,
                           hold_the_first_open());
        ASSERT_TRUE(wait_until(run.child, held_at_the_open, deadline));
        c.put_in_place(results_path());
        own(results_path(), other_user);
        const int fifo_reader =
            fs::is_fifo(results_path()) ? open(results_path().c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const std::vector<std::string> texts =
            read_to_end({run.console.read_end, run.warnings.read_end}, deadline);
        EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
        EXPECT_EQ(texts[0], mondays_console(1));
        EXPECT_EQ(texts[1], another_users);
        if (fifo_reader != -1) {
            EXPECT_EQ(read_to_end({fifo_reader}, deadline)[0], "");
            close(fifo_reader);
        } else {
            EXPECT_EQ(results(), "");
        }
    }
}

TEST_F(InjectedFault, AFifoMadeAtTheMissingNameMeanwhileIsNotOpenedForReading) {
    // The name is missing when looked at; while the open that creates it is held, a FIFO is made there
    // and a writer waits in its open. The program must not become its reader: that would let the writer go.
    const PipedRun run(work_dir(), input_file(mondays_input(1)), without_leak_check, hold_the_first_open());
    ASSERT_TRUE(wait_until(run.child, held_at_the_open, deadline));
    ASSERT_EQ(mkfifo(results_path().c_str(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        _exit(open(results_path().c_str(), O_WRONLY) == -1 ? 1 : 0);
    }
    ASSERT_TRUE(wait_until(
        writer, [](pid_t process) { return process_state(process) == 'S'; }, deadline));
    const std::vector<std::string> texts =
        read_to_end({run.console.read_end, run.warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(texts[0], mondays_console(1));
    EXPECT_EQ(texts[1], refused("No such device or address"));
    EXPECT_EQ(ending_now(writer), std::nullopt) << "the writer waiting in its open was let go";
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

TEST_F(InjectedFault, ACutBackNeverTakesWhatAnotherRunAppendedMeanwhile) {
    // One run meets its file size limit in the middle of its second line and is held for a second as it
    // looks at where its file ends; meanwhile another run appends a date and its summary.
    const PipedRun limited(
        work_dir(), input_file(mondays_input(3)),
        [] {
            const rlimit limit{70, 70};
            setrlimit(RLIMIT_FSIZE, &limit);
            without_leak_check();
        },
        inject("inject=lseek:delay_enter=1000000"));
    ASSERT_TRUE(wait_until(
        limited.child, [](pid_t tracer) { return held_in(first_child(tracer), SYS_lseek).has_value(); },
        deadline));
    const Outcome other = run_program("7\n4\n1776\nn\nq\n");
    EXPECT_EQ(other.ending, exited(0));
    const std::vector<std::string> texts =
        read_to_end({limited.console.read_end, limited.warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(limited.child, deadline), exited(0));
    EXPECT_EQ(
        texts[1],
        "program1: warning: cannot write to morvinta.txt: File too large; the file may end in part of a "
        "line; results are shown on the console only\n");
    // The limited run's cut line stays (it can no longer be told apart); the other run's lines are whole.
    const std::string other_lines = "               7/4/1776.... falls on a Thursday\n" + summary(1);
    EXPECT_TRUE(results().ends_with(other_lines)) << results();
}

// Returns: the warnings without what strace says of itself.
std::string without_strace_lines(const std::string& warnings) {
    std::string kept;
    for (std::size_t start = 0; start < warnings.size();) {
        const std::size_t end = std::min(warnings.find('\n', start), warnings.size() - 1) + 1;
        if (std::string_view(warnings).substr(start, end - start).find("strace: ") ==
            std::string_view::npos) {
            kept += warnings.substr(start, end - start);
        }
        start = end;
    }
    return kept;
}

TEST_F(InjectedFault, AWorkingDirectoryThatMayNotBeSearchedIsNamed) {
    // Its first open, of the working directory itself, is refused as a folder of mode 0200 refuses it.
    const Outcome outcome =
        run_on_file(work_dir(), input_file(mondays_input(1)), deadline, without_leak_check,
                    strace({"-o", "/dev/null", "-P", ".", "-e", "inject=openat:error=EACCES:when=1"}));
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.console, mondays_console(1));
    EXPECT_EQ(without_strace_lines(outcome.warnings), refused("the working directory may not be searched"));
    EXPECT_FALSE(fs::exists(results_path()));
}

TEST_F(InjectedFault, ACutBackThatFailsIsToldAndTheNextRunSetsThePartApart) {
    constexpr rlim_t limit = 70;  // in the middle of the second line
    const Outcome limited = run_on_file(
        work_dir(), input_file(mondays_input(3)), deadline,
        [] {
            file_size_limit(limit)();
            without_leak_check();
        },
        inject("inject=ftruncate:error=EIO"));
    EXPECT_EQ(limited.ending, exited(0));
    EXPECT_EQ(
        limited.warnings,
        "program1: warning: cannot write to morvinta.txt: File too large; the file may end in part of a "
        "line; results are shown on the console only\n");
    const std::string left = mondays_file(3).substr(0, limit);
    EXPECT_EQ(results(), left);
    const Outcome next = run_program(mondays_input(1));
    EXPECT_EQ(next.warnings, "");
    EXPECT_EQ(results(), left + "\n" + mondays_file(1));
}

// The program run as another user, in a drop folder of theirs that they may search and write but not read
// (mode 0300): the new file's name is kept by flushing the folder's whole file system.
class DropFolder : public InjectedFault {
protected:
    static constexpr uid_t owner = 65534;

    void SetUp() override {
        InjectedFault::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(program_for_the_owner_.made());
        ASSERT_EQ(chmod(work_dir().c_str(), 0755), 0);
        for (const fs::path& folder : {drop_folder(), log_folder()}) {
            fs::create_directory(folder);
            own(folder, owner);
        }
        ASSERT_EQ(chmod(drop_folder().c_str(), 0300), 0);
    }

    fs::path drop_folder() const { return work_dir() / "drop"; }
    fs::path log_folder() const { return work_dir() / "log"; }

    // Runs one date as the owner in the drop folder, under strace with `options`.
    Outcome run_as_owner(std::initializer_list<std::string> options) {
        return run_on_file(
            drop_folder(), input_file(mondays_input(1)), deadline,
            [] {
                without_leak_check();
                if (setgid(owner) != 0 || setuid(owner) != 0) {
                    _exit(125);
                }
            },
            strace(options));
    }

private:
    ProgramCopy program_for_the_owner_;
};

PROGRAM1_NEEDS(DropFolder, "*", Need::root, Need::strace);  // the program run as another user

TEST_F(DropFolder, TheNewFilesNameIsKeptByFlushingItsFileSystem) {
    const fs::path log = log_folder() / "calls";
    const Outcome outcome = run_as_owner({"-o", log.string(), "-e", "trace=syncfs"});
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.warnings, "");
    EXPECT_EQ(read_file(drop_folder() / "morvinta.txt"), mondays_file(1));
    const std::string calls = read_file(log);
    const std::size_t flush = calls.find("syncfs(");
    ASSERT_NE(flush, std::string::npos) << calls;
    EXPECT_EQ(calls.find("= 0\n", flush), calls.find('\n', flush) - 3) << calls;
}

TEST_F(DropFolder, AFailedFlushOfItsFileSystemIsTold) {
    const Outcome outcome = run_as_owner({"-o", "/dev/null", "-e", "inject=syncfs:error=EIO"});
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.console, mondays_console(1));
    EXPECT_EQ(outcome.warnings, not_saved_eio);
}

TEST_F(InjectedFault, AnswersThatCannotBeReadAreToldAndEndTheInputWithTheResultsKept) {
    // The second read of the answers, after one date, fails.
    const fs::path input = input_file("1\n1\n1753\ny\n");
    const Outcome outcome =
        run_on_file(work_dir(), input, deadline, without_leak_check,
                    strace({"-o", "/dev/null", "-P", input.string(), "-e", "inject=read:error=EIO:when=2"}));
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.console, opening + date_prompts + monday_1753_console + continue_question +
                                   month_prompt + "\n" + closing(1) + "\n");
    EXPECT_EQ(outcome.warnings,
              "program1: warning: cannot read standard input: Input/output error; taken as the end of the "
              "input\n");
    EXPECT_EQ(results(), mondays_file(1));
}

TEST_F(InjectedFault, TheUsersOwnLinkSwappedWhileItIsLookedAtIsStillFollowed) {
    // The link is read as something else (no link: EINVAL) the first time, as when it was swapped for a
    // file and back between the look and the read.
    fs::create_symlink("target", results_path());
    const Outcome outcome =
        run_on_file(work_dir(), input_file(mondays_input(1)), deadline, without_leak_check,
                    strace({"-o", "/dev/null", "-e", "inject=readlinkat:error=EINVAL:when=1"}));
    EXPECT_EQ(outcome.ending, exited(0));
    EXPECT_EQ(outcome.warnings, "");
    EXPECT_EQ(read_file(work_dir() / "target"), mondays_file(1));
}

TEST_F(InjectedFault, TheUsersOwnLinkMadeBetweenTheLookAndTheOpenIsFollowed) {
    // The name is missing when looked at; while the open that would create it is held, it becomes a link.
    const PipedRun run(work_dir(), input_file(mondays_input(1)), without_leak_check, hold_the_first_open());
    ASSERT_TRUE(wait_until(run.child, held_at_the_open, deadline));
    fs::create_symlink("target", results_path());
    const std::vector<std::string> texts =
        read_to_end({run.console.read_end, run.warnings.read_end}, deadline);
    EXPECT_EQ(wait_for_end(run.child, deadline), exited(0));
    EXPECT_EQ(texts[0], mondays_console(1));
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(read_file(work_dir() / "target"), mondays_file(1));
}

TEST_F(InjectedFault, ALimitAtALinesEndNeedsNoCutBackWhereNoneCouldBeMade) {
    // An append-only file (chattr +a) refuses every cut-back; a limit that ends exactly after the second
    // line leaves nothing to cut, so the warning must not say that the file may end in part of a line.
    const std::string two_lines = mondays_lines(2);
    const Outcome limited = run_on_file(
        work_dir(), input_file(mondays_input(3)), deadline,
        [&two_lines] {
            file_size_limit(two_lines.size())();
            without_leak_check();
        },
        inject("inject=ftruncate:error=EPERM"));
    EXPECT_EQ(limited.ending, exited(0));
    EXPECT_EQ(
        limited.warnings,
        "program1: warning: cannot write to morvinta.txt: File too large; results are shown on the console "
        "only\n");
    EXPECT_EQ(results(), two_lines);
}

}  // namespace
