/*
 * Checks the printable sheet of six cube markers by reading it back. The layout tests run OpenCV's
 * marker detector on the drawn picture and compare the ids, edges and centres it finds. The file
 * tests write PNGs to the temporary folder, compare them with a fresh drawing and read the print
 * resolution from their raw bytes. The last test starts the command-line tool through the shell.
 */
#include "tools/cube-sheet/CubeSheet.h"

#include <gtest/gtest.h>
#include <opencv2/aruco.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Entries with the same index in both lists belong to the same marker, in the order the detector
// found them.
struct Detection {
    std::vector<int> ids;
    std::vector<std::vector<cv::Point2f>> corners;
};

// The pHYs chunk of a PNG file: pixels per unit across and down, and the unit (1: metre).
struct Resolution {
    std::uint32_t x = 0, y = 0;
    // Stays at -1 when the file has no such chunk, since 0 is a valid unit meaning unknown.
    int unit = -1;
};
// Finds the chunk by its four-letter type. The data follows at once: four bytes across, four down
// and one for the unit, so 13 bytes are needed from the start of the type.
Resolution PngResolution(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto at = bytes.find("pHYs");
    Resolution r;
    if (at == std::string::npos || at + 13 > bytes.size()) return r;
    auto word = [&](std::size_t i) {
        std::uint32_t v = 0;
        // PNG stores numbers with the highest byte first. The cast keeps bytes above 127 from
        // turning negative.
        for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[i + k]);
        return v;
    };
    r.x = word(at + 4);
    r.y = word(at + 8);
    r.unit = static_cast<unsigned char>(bytes[at + 12]);
    return r;
}

Detection Detect(const cv::Mat& sheet) {
    Detection d;
    cv::aruco::detectMarkers(sheet, cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50),
                             d.corners, d.ids, cv::aruco::DetectorParameters::create());
    return d;
}

TEST(CubeSheet, AllSixMarkersAreDetectableUprightAtTheirPrintedSize) {
    cube_sheet::SheetOptions options;
    const cv::Mat sheet = cube_sheet::DrawCubeSheet(options);
    const Detection d = Detect(sheet);
    std::vector<int> ids = d.ids;
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // Metres to inches to pixels: a marker of 0.0254 m at 300 dots per inch would be 300 pixels
    // wide.
    const float expectedSide = options.cube.markerSize / 0.0254f * options.dotsPerInch;
    for (const auto& c : d.corners) {
        // Corners come top-left first, clockwise: an upright marker has its first edge level.
        EXPECT_NEAR(c[1].y, c[0].y, 2.f);
        EXPECT_GT(c[1].x, c[0].x);
        EXPECT_NEAR(c[1].x - c[0].x, expectedSide, 3.f);
    }
}

TEST(CubeSheet, FrontSitsBetweenLeftAndRightWithTopAboveAndBottomBelow) {
    const Detection d = Detect(cube_sheet::DrawCubeSheet({}));
    auto centre = [&](int id) {
        const auto i = std::find(d.ids.begin(), d.ids.end(), id) - d.ids.begin();
        cv::Point2f sum(0, 0);
        for (const auto& p : d.corners[static_cast<std::size_t>(i)]) sum += p;
        return sum * 0.25f;
    };
    // The sheet is the cube unfolded: markers 3, 0, 1 and 2 in a row, with 4 above and 5 below
    // marker 0.
    EXPECT_LT(centre(3).x, centre(0).x);
    EXPECT_LT(centre(0).x, centre(1).x);
    EXPECT_LT(centre(1).x, centre(2).x);
    EXPECT_LT(centre(4).y, centre(0).y);
    EXPECT_LT(centre(0).y, centre(5).y);
    EXPECT_NEAR(centre(4).x, centre(0).x, 1.f);
}

TEST(CubeSheet, WritesAReadablePngAndReportsAnUnwritablePath) {
    const auto path = (std::filesystem::temp_directory_path() / "tw-cube-sheet-test.png").string();
    ASSERT_TRUE(cube_sheet::WriteCubeSheet({}, path));
    const cv::Mat read = cv::imread(path, cv::IMREAD_GRAYSCALE);
    EXPECT_EQ(read.size(), cube_sheet::DrawCubeSheet({}).size());
    // PNG loses nothing, so not a single pixel may differ.
    EXPECT_EQ(cv::countNonZero(read != cube_sheet::DrawCubeSheet({})), 0);
    std::remove(path.c_str());
    EXPECT_FALSE(cube_sheet::WriteCubeSheet({}, "/nonexistent-folder/sheet.png"));
}

TEST(CubeSheet, PngCarriesItsPrintResolution) {
    const auto path = (std::filesystem::temp_directory_path() / "tw-cube-sheet-dpi.png").string();
    for (int dpi : {300, 150}) {
        cube_sheet::SheetOptions options;
        options.dotsPerInch = dpi;
        ASSERT_TRUE(cube_sheet::WriteCubeSheet(options, path));
        const Resolution r = PngResolution(path);
        EXPECT_EQ(r.unit, 1);  // per metre
        // The file holds whole pixels per metre: 300 becomes 11811, and 150, at 5905.5, rounds up
        // to 5906.
        EXPECT_EQ(r.x, static_cast<std::uint32_t>(std::lround(dpi / 0.0254)));
        EXPECT_EQ(r.y, r.x);
    }
    std::remove(path.c_str());
}

TEST(CubeSheet, ToolTakesTheOutputAsAPlainArgumentOrAnOption) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tw-cube-sheet-tool";
    std::filesystem::create_directories(folder);
    for (const char* form : {"", "--output "}) {
        const std::filesystem::path out = folder / "sheet.png";
        // Removed first, so that the file found afterwards comes from this form of the command.
        std::filesystem::remove(out);
        const std::string command = std::string("'") + CUBE_SHEET_TOOL + "' " + form + "'" + out.string() + "' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << form;
        EXPECT_TRUE(std::filesystem::exists(out)) << form;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
