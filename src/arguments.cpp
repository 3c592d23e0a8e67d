// Reads the command line as GNU getopt_long reads it.

#include "arguments.hpp"

#include <optional>
#include <string_view>

#include "os.hpp"

namespace {

CommandLine refused(std::string complaint) {
    return {CommandLine::Action::refuse, std::move(complaint)};
}

}  // namespace

CommandLine read_command_line(std::span<const char* const> arguments) {
    // Held back rather than refused at once, because a later option still decides: "x --help"
    // shows the help.
    std::optional<std::string_view> first_operand;
    bool options_ended = false;
    for (const std::string_view argument : arguments) {
        // The emptiness test keeps an empty argument from matching an empty switch.
        if (!options_ended && !os::help_switch.empty() && argument == os::help_switch) {
            return {CommandLine::Action::show_help, ""};
        }
        if (options_ended || argument == "-" || !argument.starts_with('-')) {
            first_operand = first_operand.value_or(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (!argument.starts_with("--")) {
            // Index 1 exists, since a lone "-" was taken as an operand above; "-xy" is refused for
            // its 'x'.
            return refused("invalid option -- '" + std::string(1, argument[1]) + "'");
        } else {
            const std::size_t equals = argument.find('=');
            // For "--vers=1" the '=' is at 6, so the name is the 4 characters "vers"; without an
            // '=', npos takes the rest.
            const std::string_view name =
                argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
            const bool help = std::string_view("help").starts_with(name);
            // An empty name, as in "--=x", counts as a prefix of "help" too, so it has to be
            // refused by its own test.
            if (name.empty() || (!help && !std::string_view("version").starts_with(name))) {
                return refused("unrecognized option '" + std::string(argument) + "'");
            }
            if (equals != std::string_view::npos) {
                return refused(std::string("option '--") + (help ? "help" : "version") +
                               "' doesn't allow an argument");
            }
            return {help ? CommandLine::Action::show_help : CommandLine::Action::show_version, ""};
        }
    }
    if (first_operand) {
        return refused("unexpected argument '" + std::string(*first_operand) + "'");
    }
    return {};
}
