#include "tests/support/ClosedDescriptors.h"

const std::vector<ClosedDescriptors>& EveryClosing()
{
    static const std::vector<ClosedDescriptors> closings = {
        {"Stdin", "0<&-"},
        {"Stdout", "1>&-"},
        {"Stderr", "2>&-"},
        {"All", "0<&- 1>&- 2>&-"},
    };
    return closings;
}

std::vector<std::string> WithDescriptorsClosed(const ClosedDescriptors& closed, const std::vector<std::string>& command)
{
    // The command's words reach the shell as its own arguments, so none of
    // them is parsed again.
    std::vector<std::string> args = {"-c", std::string("exec \"$0\" \"$@\" ") + closed.redirection};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}
