// The progress bar redraws one line in place and erases it when done.
#include "tools/ProgressBar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tools {
namespace {

TEST(ProgressBar, RedrawsInPlaceAndErasesItsLineWhenCleared) {
    std::ostringstream terminal;
    {
        // The bar lives in an inner scope, because its destructor erases the line.
        ProgressBar bar(terminal, "media");
        bar.Show(1, 4);
        bar.Show(4, 4);
    }
    const std::string drawn = terminal.str();
    // The bar has thirty cells and rounds down: 30 * 1 / 4 gives 7.
    EXPECT_NE(drawn.find("\rmedia [#######.......................] 1/4"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\rmedia [##############################] 4/4"), std::string::npos) << drawn;
    EXPECT_TRUE(drawn.ends_with("\r\033[K")) << drawn;
    EXPECT_EQ(drawn.find('\n'), std::string::npos);
}

TEST(ProgressBar, DrawsNothingWhenNeverShown) {
    std::ostringstream terminal;
    { ProgressBar bar(terminal, "media"); }
    // Without a drawn line the destructor must not send the erasing sequence either.
    EXPECT_TRUE(terminal.str().empty());
}

}  // namespace
}  // namespace tools
