/*
 * Draws the bar over itself by returning to the line start, and erases it only if something was
 * drawn.
 */
#include "tools/ProgressBar.h"

#include <fmt/format.h>

namespace tools {

void ProgressBar::Show(std::size_t done, std::size_t total) {
    constexpr std::size_t Width = 30;
    // An empty job counts as complete, which also avoids dividing by zero; 5 of 20 fills 150 / 20
    // = 7 cells.
    std::size_t filled = total == 0 ? Width : done * Width / total;
    terminal_ << fmt::format("\r{} [{}{}] {}/{}", label_, std::string(filled, '#'), std::string(Width - filled, '.'),
                             done, total)
              << std::flush;
    shown_ = true;
}

void ProgressBar::Clear() {
    if (!shown_) return;
    terminal_ << "\r\033[K" << std::flush;
    shown_ = false;
}

}  // namespace tools
