/*
 * Turns a raw argument string into an answer: the text is split into arguments, each is looked up
 * in one option table, and the matching entry's function builds the text to print. The same table
 * feeds the help page, so an option added there is both recognised and listed. The rest of the
 * help comes from the program's own record of its size, mouse input and keys.
 */
#include "shell/CommandLine.h"

#include <vector>

// The project's name and version come from the build (its CMake project).
#ifndef VELKOR_PROJECT_NAME
#error "VELKOR_PROJECT_NAME must come from the build"
#endif
#ifndef VELKOR_VERSION
#error "VELKOR_VERSION must come from the build"
#endif

namespace {

// Quotes group and are dropped, so a"b c"d yields the single argument ab cd. There is no escape
// character, and an unclosed quote runs to the end of the text.
std::vector<std::string> SplitArguments(const char* text)
{
    std::vector<std::string> arguments;
    if (text == nullptr) {
        return arguments;
    }
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so that "" still counts as an empty argument.
            inArgument = true;
        } else if (!quoted && (*c == ' ' || *c == '\t')) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current += *c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to push it.
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

CommandLineAnswer Printing(const std::string& text)
{
    CommandLineAnswer answer;
    answer.start = false;
    answer.text = text;
    return answer;
}

CommandLineAnswer PrintVersion(const ProgramInfo& program)
{
    return Printing(VersionLine(program) + "\n");
}

CommandLineAnswer PrintHelp(const ProgramInfo& program)
{
    return Printing(HelpText(program));
}

// The options a program takes; each answers without starting anything. An
// option with the same answer as the one before it is another name for it.
struct Option {
    const char* name;
    CommandLineAnswer (*answer)(const ProgramInfo& program);
    // Null marks another name for the entry above; the first entry therefore needs a description,
    // since HelpText has no earlier row to join it to.
    const char* does;
};

constexpr Option kOptions[] = {
    {"--help", PrintHelp, "prints this, the program's mouse input and keys, and ends"},
    {"-h", PrintHelp, nullptr},
#if defined(_WIN32)
    {"/?", PrintHelp, nullptr},
#endif
    {"--version", PrintVersion, "prints the program's name and version and ends"},
};

// "  left-button drag   what it does": the first column padded to width.
std::string Row(const std::string& first, std::size_t width, const char* rest)
{
    std::string row = "  " + first;
    // Resizing would also cut a longer first column, so callers pass the width of their widest
    // entry. With width 10, "-h" is padded to 12 characters and the description starts after 14.
    row.resize(2 + width, ' ');
    return row + "  " + rest + "\n";
}

}  // namespace

std::string HelpText(const ProgramInfo& program)
{
    std::string text = VersionLine(program) + ", " + program.summary + "\n\n";

    // The options, each with its other names.
    std::vector<std::pair<std::string, const char*>> options;
    std::string usage;
    for (const Option& option : kOptions) {
        // Other names join the row above, giving "--help, -h", and skip the usage line, which
        // shows one name per option.
        if (option.does == nullptr && !options.empty()) {
            options.back().first += std::string(", ") + option.name;
            continue;
        }
        options.emplace_back(option.name, option.does);
        usage += std::string(usage.empty() ? "" : " | ") + option.name;
    }
    text += std::string("Usage: ") + program.name + " [" + usage + "]\n";
    std::size_t width = 0;
    for (const auto& option : options) {
        width = option.first.size() > width ? option.first.size() : width;
    }
    for (const auto& option : options) {
        text += Row(option.first, width, option.second);
    }
    text += std::string("Without an option it asks \"Run in fullscreen mode?\" and opens its window, ") +
            std::to_string(program.width) + " x " + std::to_string(program.height) + ".\n";

    const InputTable& input = program.input;
    if (input.mouse.count > 0) {
        text += "\nMouse:\n";
        width = 0;
        for (const MouseInfo& mouse : input.mouse) {
            width = std::string(mouse.input).size() > width ? std::string(mouse.input).size() : width;
        }
        for (const MouseInfo& mouse : input.mouse) {
            text += Row(mouse.input, width, mouse.does);
        }
    }
    if (input.keys.count > 0) {
        // A program without an F1 key gets the heading without the "lists them there" part.
        const KeyInfo* help = FindKey(input.keys, keycode::kF1);
        text += "\nKeys (the first one shows the overlay in the window's top-left corner";
        text += help != nullptr ? std::string("; ") + help->label + " lists them there" : std::string();
        text += "):\n";
        std::size_t labelWidth = 0;
        std::size_t nameWidth = 0;
        for (const KeyInfo& key : input.keys) {
            std::string labels = key.label;
            if (key.alsoCode != 0 && key.alsoLabel != nullptr) {
                labels += std::string(" or ") + key.alsoLabel;
            }
            labelWidth = labels.size() > labelWidth ? labels.size() : labelWidth;
            nameWidth = std::string(key.name).size() > nameWidth ? std::string(key.name).size() : nameWidth;
        }
        // Labels are built by the same test as in the measuring loop above; if the two differed,
        // Row could cut a label short.
        for (const KeyInfo& key : input.keys) {
            std::string labels = key.label;
            if (key.alsoCode != 0 && key.alsoLabel != nullptr) {
                labels += std::string(" or ") + key.alsoLabel;
            }
            std::string name = key.name;
            name.resize(nameWidth, ' ');
            // The joined string is a temporary that lives until the statement ends, long enough
            // for Row to copy it.
            text += Row(labels, labelWidth, (name + "  " + key.does).c_str());
        }
    }
    return text;
}

std::string VersionLine(const ProgramInfo& program)
{
    return std::string(program.name) + " (" VELKOR_PROJECT_NAME ") " VELKOR_VERSION;
}

// The first argument that matches exactly decides, whatever follows: "x --version --help" prints
// the version. Unknown arguments are passed over without a message.
CommandLineAnswer ReadCommandLine(const ProgramInfo& program, const char* arguments)
{
    for (const std::string& argument : SplitArguments(arguments)) {
        for (const Option& option : kOptions) {
            if (argument == option.name) {
                return option.answer(program);
            }
        }
    }
    return CommandLineAnswer();
}
