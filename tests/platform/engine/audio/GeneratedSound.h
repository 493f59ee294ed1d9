#pragma once
// Test sounds written by the ffmpeg command-line tool into a temporary folder.
#include <cstdlib>
#include <string>

namespace testing_support {

// A sine tone of `seconds` into `file`; `options` are ffmpeg output options (channels, rate,
// codec). True when ffmpeg succeeded.
inline bool GenerateSine(const std::string& file, float seconds, const std::string& options) {
    std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=440:duration=" +
                          std::to_string(seconds) + "' " + options + " '" + file + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace testing_support
