#include "tools/cube-sheet/CubeSheet.h"

#include <opencv2/aruco.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace cube_sheet {
namespace {

const cv::Scalar kInk(0);
const cv::Scalar kGuide(110);  // fold and tab lines: visible, lighter than the markers

int Pixels(float metres, int dpi) {
    return static_cast<int>(std::lround(metres / 0.0254f * dpi));
}

void DashedLine(cv::Mat& sheet, cv::Point a, cv::Point b, int dash) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int dashes = static_cast<int>(length / dash);
    for (int i = 0; i < dashes; i += 2) {
        const double t0 = static_cast<double>(i) / dashes, t1 = static_cast<double>(i + 1) / dashes;
        cv::line(sheet, a + (b - a) * t0, a + (b - a) * t1, kGuide, 2);
    }
}

// A trapezoid glue tab on the face edge from `a` to `b`, pointing away from the face along
// `outward` (a unit step in x or y).
void GlueTab(cv::Mat& sheet, cv::Point a, cv::Point b, cv::Point outward, int depth) {
    const cv::Point along = (b - a) / 4;
    const cv::Point tip = outward * depth;
    const cv::Point outline[] = {a, a + along + tip, b - along + tip, b};
    cv::polylines(sheet, std::vector<cv::Point>(std::begin(outline), std::end(outline)), false,
                  kInk, 2);
    DashedLine(sheet, a, b, depth / 6);
}

int Margin(int dpi) { return Pixels(0.012f, dpi); }

}  // namespace

cv::Rect FaceRect(const SheetOptions& options, const FaceCell& cell) {
    const int face = Pixels(options.cube.edge, options.dotsPerInch);
    const int margin = Margin(options.dotsPerInch);
    return {margin + cell.column * face, margin + cell.row * face, face, face};
}

cv::Mat DrawCubeSheet(const SheetOptions& options) {
    const int dpi = options.dotsPerInch;
    const int face = Pixels(options.cube.edge, dpi);
    const int marker = Pixels(options.cube.markerSize, dpi);
    const int inset = (face - marker) / 2;
    const int margin = Margin(dpi);
    const int tab = Pixels(0.01f, dpi);
    cv::Mat sheet(3 * face + 2 * margin, 4 * face + 2 * margin + tab, CV_8UC1, cv::Scalar(255));

    auto corner = [&](int column, int row) {
        return FaceRect(options, {0, column, row}).tl();
    };
    const auto dictionary = cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50);
    for (const FaceCell& cell : kNet) {
        cv::Mat image;
        cv::aruco::drawMarker(dictionary, cell.id, marker, image, 1);
        const cv::Point at = corner(cell.column, cell.row) + cv::Point(inset, inset);
        image.copyTo(sheet(cv::Rect(at.x, at.y, marker, marker)));
        cv::putText(sheet, std::to_string(cell.id),
                    at + cv::Point(-inset + inset / 6, -inset / 4 + inset),
                    cv::FONT_HERSHEY_SIMPLEX, inset / 60.0, kGuide, 1, cv::LINE_AA);
    }

    // Folds: the edges the net shares between faces.
    const int dash = face / 24;
    DashedLine(sheet, corner(1, 1), corner(2, 1), dash);
    DashedLine(sheet, corner(1, 2), corner(2, 2), dash);
    for (int column = 1; column <= 3; ++column)
        DashedLine(sheet, corner(column, 1), corner(column, 2), dash);

    // Cuts: the sides of the net that neither fold nor carry a tab.
    const cv::Point cuts[][2] = {
        {corner(1, 1), corner(1, 0)}, {corner(1, 0), corner(2, 0)},
        {corner(2, 0), corner(2, 1)},  // top face
        {corner(1, 2), corner(1, 3)}, {corner(1, 3), corner(2, 3)},
        {corner(2, 3), corner(2, 2)},  // bottom face
        {corner(0, 1), corner(0, 2)},  // left face
    };
    for (const auto& cut : cuts) cv::line(sheet, cut[0], cut[1], kInk, 2);

    // Tabs for the seven edges that close the cube: they fold in and glue under the face
    // they meet (left, right and back tops to the top face's edges, their bottoms to the
    // bottom face's, the back's free side to the left face's).
    const cv::Point up(0, -1), down(0, 1), right(1, 0);
    for (int column : {0, 2, 3}) {
        GlueTab(sheet, corner(column, 1), corner(column + 1, 1), up, tab);
        GlueTab(sheet, corner(column, 2), corner(column + 1, 2), down, tab);
    }
    GlueTab(sheet, corner(4, 1), corner(4, 2), right, tab);

    const std::string lines[] = {
        "Print at " + std::to_string(dpi) + " dpi, 100% scale: each square is " +
            std::to_string(std::lround(options.cube.edge * 1000)) + " mm.",
        "Cut the solid lines, fold the dashed ones,",
        "glue the tabs inside.",
    };
    const double textScale = face / 700.0;
    const int lineHeight = static_cast<int>(40 * textScale);
    cv::Point at = corner(2, 2) + cv::Point(tab, 2 * tab + lineHeight);
    for (const std::string& line : lines) {
        cv::putText(sheet, line, at, cv::FONT_HERSHEY_SIMPLEX, textScale, kInk,
                    std::max(1, face / 350), cv::LINE_AA);
        at.y += lineHeight;
    }
    return sheet;
}

namespace {

// libpng reports failures by longjmp back here; nothing in this frame changes after setjmp.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const cv::Mat& image, int dotsPerInch) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.cols), static_cast<png_uint_32>(image.rows), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The print size lives in the file: pixels per metre.
    const auto perMetre = static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int row = 0; row < image.rows; ++row) png_write_row(png, image.ptr<png_byte>(row));
    png_write_end(png, nullptr);
    return true;
}

bool WriteGrayPng(const cv::Mat& image, const char* path, int dotsPerInch) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && WritePngRows(png, info, file, image, dotsPerInch);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool WriteCubeSheet(const SheetOptions& options, const std::string& path) {
    const cv::Mat sheet = DrawCubeSheet(options);
    return WriteGrayPng(sheet, path.c_str(), options.dotsPerInch);
}

}  // namespace cube_sheet
