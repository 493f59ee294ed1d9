#pragma once
// tidewander-content: lists, encodes, decodes and checks protected media files and folders,
// and rolls back operations that a crash interrupted.
//   exit status 0: everything done; 1: some entries failed; 2: bad usage.
#include <ostream>

namespace tools {

class ContentTool {
public:
    static constexpr int ExitDone = 0;
    static constexpr int ExitSomeFailed = 1;
    static constexpr int ExitBadUsage = 2;

    // progressOnTerminal: `err` is a terminal, so folder work draws a progress bar on it.
    ContentTool(std::ostream& out, std::ostream& err, bool progressOnTerminal)
        : out_(out), err_(err), progressOnTerminal_(progressOnTerminal) {}

    int Run(int argc, const char* const* argv);

private:
    std::ostream& out_;
    std::ostream& err_;
    bool progressOnTerminal_;
};

}  // namespace tools
