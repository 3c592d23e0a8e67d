#pragma once

#include <span>
#include <string>

// What the command line asks for.
struct CommandLine {
    enum class Action { run_dialogue, show_help, show_version, refuse };
    Action action = Action::run_dialogue;
    std::string complaint;  // when refused: why, in GNU getopt's words ("unrecognized option '--hlep'")
};

// Returns: what the arguments (the program's name left out) ask for, read as GNU getopt_long reads them:
// options may stand anywhere and are read in order, --help and --version may be shortened to any prefix
// ("--vers"), and "--" ends the options; on Windows "/?" asks for the help as --help does. The first of
// --help, --version and a refused option decides; otherwise an argument that is no option is refused; no
// argument at all runs the dialogue.
CommandLine read_command_line(std::span<const char* const> arguments);
