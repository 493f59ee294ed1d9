#pragma once
// The printable sheet from which a user builds the tracked cube: the six markers (4x4
// dictionary, ids 0-5) on a cross-shaped net, each upright as the tracker expects its face
// to be seen, with solid cut lines, dashed fold lines and glue tabs.
#include "platform/ar.h"

#include <opencv2/core.hpp>

#include <string>

namespace cube_sheet {

struct SheetOptions {
    ar::CubeGeometry cube;
    int dotsPerInch = 300;
};

// Where the net puts a face: column and row in a grid of cube edges (4 wide, 3 tall).
struct FaceCell {
    int id;
    int column;
    int row;
};
// Front in the middle of a row of left, front, right and back; top above and bottom below
// the front, so that folding brings every face to the turn the tracker assumes.
inline constexpr FaceCell kNet[] = {{4, 1, 0}, {3, 0, 1}, {0, 1, 1},
                                    {1, 2, 1}, {2, 3, 1}, {5, 1, 2}};

// A white single-channel image of the sheet at the given resolution.
cv::Mat DrawCubeSheet(const SheetOptions& options);
// Where a face's square lies on that image.
cv::Rect FaceRect(const SheetOptions& options, const FaceCell& cell);
// Writes the sheet as a PNG; false when the file cannot be written.
bool WriteCubeSheet(const SheetOptions& options, const std::string& path);

}  // namespace cube_sheet
