// tidewander-art: writes the app's generated models and textures.
#include "tools/art/ArtSet.h"

#include <CLI/CLI.hpp>

#include <cstdio>

// Passes the chosen folder to WriteArtSet and reports the files it returns as failed.
int main(int argc, char** argv) {
    CLI::App app{"Writes the app's models (glTF binary) and textures (PNG) into a folder."};
    std::string output = "generated";
    app.add_option("-o,--output", output, "folder to write Models/ and Textures/ into");
    CLI11_PARSE(app, argc, argv);
    const auto failed = art::WriteArtSet(output);
    for (const std::string& file : failed) std::fprintf(stderr, "Cannot write %s\n", file.c_str());
    // One failed file is enough for exit code 1, after every failure has been listed.
    return failed.empty() ? 0 : 1;
}
