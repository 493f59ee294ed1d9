// tidewander: the app.
#include "host/AppRunner.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Tidewander: an educational ocean app"};
    host::RunOptions options;
    bool headless = false;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", options.frames, "Stop after this many frames");
    cli.add_option("--script", options.scriptFile, "Drive input from a JSON script")->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);
    options.headless = true;  // the window host is not built yet: every run is headless
    if (!headless) std::fprintf(stderr, "No window host in this build: running headless.\n");
    return host::RunApp(options);
}
