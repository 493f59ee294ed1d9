// tidewander-cube-sheet: writes the printable sheet of the tracked cube as a PNG.
#include "tools/cube-sheet/CubeSheet.h"

#include <CLI/CLI.hpp>

#include <cstdio>

// Fills SheetOptions from the command line, has WriteCubeSheet draw and save the sheet, and
// reports the outcome by message and exit code.
int main(int argc, char** argv) {
    CLI::App app{"Writes the printable sheet of the tracked cube (six markers on a net) as a PNG."};
    std::string output = "cube-sheet.png";
    cube_sheet::SheetOptions options;
    app.add_option("output,-o,--output", output, "PNG file to write (default cube-sheet.png)");
    // Outside 72 to 1200 the parse below fails and main returns before drawing; without the option
    // 300 stands.
    app.add_option("--dpi", options.dotsPerInch, "print resolution")->check(CLI::Range(72, 1200));
    CLI11_PARSE(app, argc, argv);
    if (!cube_sheet::WriteCubeSheet(options, output)) {
        std::fprintf(stderr, "Cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("Wrote %s\n", output.c_str());
    return 0;
}
