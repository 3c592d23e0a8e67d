#pragma once

// What a test needs of the machine it runs on (root, strace), declared once, beside the test, with
// PROGRAM1_NEEDS: where a need is not met the test is skipped with its reason (the fixture's SetUp calls
// skip_unless_needs_met), and ctest labels it by its needs (`ctest -L root`), from the list each test
// program writes of itself when it is built. A declaration that names no test fails that build, so that a
// test renamed or moved cannot lose its label.

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "posix_program.hpp"

enum class Need { root, strace };

namespace needs {

struct Declared {
    std::string suite;    // the fixture's name
    std::string pattern;  // the tests of that fixture, as a shell pattern over "Name" or "Name/Case"
    std::vector<Need> needs;
};

inline std::vector<Declared>& declared() {
    static std::vector<Declared> all;
    return all;
}

inline bool declare(const char* suite, const char* pattern, std::vector<Need> needs) {
    declared().push_back({suite, pattern, std::move(needs)});
    return true;
}

// Returns: whether the declaration covers the test `name` ("Name" or "Name/Case") of the suite `suite`
// (as GoogleTest names it, "Table/Suite" for a table's).
inline bool covers(const Declared& declaration, const std::string& suite, const std::string& name) {
    const std::size_t slash = suite.rfind('/');
    const std::string fixture = slash == std::string::npos ? suite : suite.substr(slash + 1);
    return fixture == declaration.suite && fnmatch(declaration.pattern.c_str(), name.c_str(), 0) == 0;
}

// Returns: what the test `name` of `suite` needs, each once, in the order of Need.
inline std::vector<Need> of(const std::string& suite, const std::string& name) {
    bool wanted[2] = {false, false};
    for (const Declared& declaration : declared()) {
        if (covers(declaration, suite, name)) {
            for (const Need need : declaration.needs) {
                wanted[static_cast<int>(need)] = true;
            }
        }
    }
    std::vector<Need> needs;
    for (const Need need : {Need::root, Need::strace}) {
        if (wanted[static_cast<int>(need)]) {
            needs.push_back(need);
        }
    }
    return needs;
}

inline const char* label(Need need) {
    return need == Need::root ? "root" : "strace";
}

// Returns: why the need is not met here; empty when it is.
inline std::string unmet(Need need) {
    if (need == Need::root) {
        return geteuid() == 0 ? ""
                              : "needs root (files and links of other owners, other users, a mounted disk)";
    }
    return posix_program::strace_can_trace_the_program()
               ? ""
               : "needs strace (Debian package strace), and the program run without an emulator";
}

// Writes, when PROGRAM1_LIST_NEEDS names a file, ctest's labels of every test of this program into it, and
// ends the program; fails it when a declaration covers no test. Runs before the tests (a global test
// environment), once every table's tests exist.
class ListNeeds : public testing::Environment {
public:
    void SetUp() override {
        const char* const path = std::getenv("PROGRAM1_LIST_NEEDS");
        if (path == nullptr) {
            return;
        }
        std::ofstream labels(path);
        std::vector<bool> used(declared().size(), false);
        const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
        for (int s = 0; s < tests.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *tests.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const std::string name = suite.GetTestInfo(t)->name();
                std::string line = "program";
                for (const Need need : of(suite.name(), name)) {
                    line.append(";").append(label(need));
                }
                for (std::size_t d = 0; d < declared().size(); ++d) {
                    used[d] = used[d] || covers(declared()[d], suite.name(), name);
                }
                labels << "set_tests_properties([==[" << suite.name() << "." << name
                       << "]==] PROPERTIES LABELS \"" << line << "\")\n";
            }
        }
        labels.close();  // std::exit leaves it unflushed otherwise
        for (std::size_t d = 0; d < declared().size(); ++d) {
            if (!used[d]) {
                std::cerr << "PROGRAM1_NEEDS(" << declared()[d].suite << ", \"" << declared()[d].pattern
                          << "\") names no test\n";
                std::exit(1);
            }
        }
        std::exit(labels ? 0 : 1);
    }
};

inline testing::Environment* const list_needs = testing::AddGlobalTestEnvironment(new ListNeeds);

}  // namespace needs

#define PROGRAM1_NEEDS_JOIN2(a, b) a##b
#define PROGRAM1_NEEDS_JOIN(a, b) PROGRAM1_NEEDS_JOIN2(a, b)
// Declares that the tests of `fixture` that `pattern` covers ("Name", "Name/Case", shell patterns) need
// the given Need values.
#define PROGRAM1_NEEDS(fixture, pattern, ...)                                           \
    static_assert(std::is_class_v<fixture>, "a fixture of this file");                  \
    [[maybe_unused]] static const bool PROGRAM1_NEEDS_JOIN(needs_declared_, __LINE__) = \
        needs::declare(#fixture, pattern, {__VA_ARGS__})

// Skips the current test, with the reason, when the machine lacks what it is declared to need.
inline void skip_unless_needs_met() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    for (const Need need : needs::of(test.test_suite_name(), test.name())) {
        if (const std::string reason = needs::unmet(need); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
    }
}
