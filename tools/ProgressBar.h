#pragma once
// A one-line progress bar redrawn in place on a terminal.
#include <cstddef>
#include <ostream>
#include <string>

namespace tools {

class ProgressBar {
public:
    ProgressBar(std::ostream& terminal, std::string label) : terminal_(terminal), label_(std::move(label)) {}
    ~ProgressBar() { Clear(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(std::size_t done, std::size_t total);
    void Clear();

private:
    std::ostream& terminal_;
    std::string label_;
    bool shown_ = false;
};

}  // namespace tools
