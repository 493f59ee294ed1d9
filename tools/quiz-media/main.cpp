// tidewander-quiz-media: draws the quizzes' bonus pictures and the short bonus video into a
// folder (the build writes them into content/StreamingAssets/Quiz).
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const cv::Scalar kDeepSea(90, 45, 8);      // BGR
const cv::Scalar kShallow(170, 120, 30);
const cv::Scalar kWhite(245, 245, 245);

// Starts each picture with a fresh gradient, kShallow in row 0 and nearly kDeepSea in the last.
// The callers paint over it, so what is drawn later covers what came before.
cv::Mat Sea(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / height;
        image.row(y).setTo(kShallow * (1 - t) + kDeepSea * t);
    }
    return image;
}

// `y` is the baseline of the letters; the left edge comes from the measured width, so a longer
// text needs no new x.
void Caption(cv::Mat& image, const std::string& text, int y) {
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, 0.9, 2, &baseline);
    cv::putText(image, text, {(image.cols - size.width) / 2, y}, cv::FONT_HERSHEY_SIMPLEX, 0.9, kWhite, 2, cv::LINE_AA);
}

// A spotted whale shark beside a diver, to scale (about 12 m against 1.8 m).
cv::Mat WhaleShark() {
    cv::Mat image = Sea(800, 450);
    const cv::Scalar body(110, 95, 70);
    // The second pair holds half-axes, so the body runs from x = 130 to 630; the tail's tips at x
    // = 40 bring the shark to 590 pixels.
    cv::ellipse(image, {380, 220}, {250, 70}, 0, 0, 360, body, cv::FILLED, cv::LINE_AA);
    // The notch at {70, 220} makes this outline concave. fillConvexPoly still fills it because
    // each pixel row crosses the outline only twice; keep that true if the points move.
    std::vector<cv::Point> tail{{120, 220}, {40, 130}, {70, 220}, {40, 300}};
    cv::fillConvexPoly(image, tail, body, cv::LINE_AA);
    std::vector<cv::Point> fin{{380, 155}, {440, 90}, {460, 160}};
    cv::fillConvexPoly(image, fin, body, cv::LINE_AA);
    // The remainders scatter the spots without a random source: their centres stay within x 220 to
    // 579 and y 180 to 249, inside the body, and come out the same on each run.
    for (int i = 0; i < 40; ++i)
        cv::circle(image, {220 + (i * 37) % 360, 180 + (i * 23) % 70}, 5, kWhite, cv::FILLED, cv::LINE_AA);
    cv::line(image, {620, 215}, {630, 230}, cv::Scalar(40, 30, 20), 3, cv::LINE_AA);  // the wide mouth
    // The diver: 1.8 m where the shark's 590 pixels are 12 m.
    cv::line(image, {710, 380}, {710, 300}, kWhite, 8, cv::LINE_AA);
    cv::circle(image, {710, 292}, 10, kWhite, cv::FILLED, cv::LINE_AA);
    Caption(image, "Whale shark and a diver, to scale", 410);
    return image;
}

// A blue whale's length against a school bus (about 30 m against 12 m).
cv::Mat BlueWhale() {
    cv::Mat image = Sea(800, 450);
    const cv::Scalar body(150, 110, 70);
    // The body is 2 * 330 = 660 pixels for 30 m, or 22 pixels a metre, which makes the 12 m bus
    // below 12 * 22 = 264 pixels long.
    cv::ellipse(image, {400, 190}, {330, 55}, 0, 0, 360, body, cv::FILLED, cv::LINE_AA);
    std::vector<cv::Point> flukes{{75, 190}, {20, 130}, {50, 190}, {20, 250}};
    cv::fillConvexPoly(image, flukes, body, cv::LINE_AA);
    cv::rectangle(image, {70, 300}, {70 + 264, 340}, cv::Scalar(40, 200, 250), cv::FILLED, cv::LINE_AA);
    cv::line(image, {70, 275}, {730, 275}, kWhite, 2, cv::LINE_AA);
    Caption(image, "Blue whale: about 30 m. School bus: about 12 m", 410);
    return image;
}

// The ocean's depth against the world's highest mountain.
cv::Mat OceanDepths() {
    cv::Mat image = Sea(800, 450);
    // About 32.4 m to a pixel: 3,700 m lands 114 pixels below the surface, at y = 174, and 10,935
    // m at y = 397, above the caption.
    const double metresPerPixel = 11000.0 / 340;
    const int surface = 60;
    auto depth = [&](double m) { return surface + static_cast<int>(m / metresPerPixel); };
    cv::line(image, {0, surface}, {800, surface}, kWhite, 2, cv::LINE_AA);
    // Mount Everest (8,849 m) upside down in the Challenger Deep (about 10,935 m).
    std::vector<cv::Point> trench{{420, surface}, {560, surface}, {500, depth(10935)}, {480, depth(10935)}};
    cv::fillConvexPoly(image, trench, cv::Scalar(40, 20, 5), cv::LINE_AA);
    // The peak comes out at y = 333, 64 pixels above the trench's floor, so the whole outline fits
    // inside the trench.
    std::vector<cv::Point> everest{{450, surface}, {530, surface}, {490, depth(8849)}};
    cv::polylines(image, std::vector<std::vector<cv::Point>>{everest}, true, cv::Scalar(200, 200, 200), 2, cv::LINE_AA);
    cv::line(image, {60, depth(3700)}, {380, depth(3700)}, cv::Scalar(40, 200, 250), 2, cv::LINE_AA);
    cv::putText(image, "average depth ~3,700 m", {60, depth(3700) - 10}, cv::FONT_HERSHEY_SIMPLEX, 0.7, kWhite, 1,
                cv::LINE_AA);
    Caption(image, "Everest would fit in the Challenger Deep", 430);
    return image;
}

// Four seconds of a shark rising and sinking a little as it glides: its oily liver keeps it
// near the depth it swims at.
bool SharkLiverVideo(const std::string& path) {
    cv::VideoWriter writer;
    const int fps = 25;
    // The encoder expects frames of the size given here, so the 640 x 360 passed to Sea below has
    // to change with it.
    if (!writer.open(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), fps, {640, 360})) return false;
    for (int frame = 0; frame < 4 * fps; ++frame) {
        const double t = static_cast<double>(frame) / fps;
        cv::Mat image = Sea(640, 360);
        // Over 100 frames x runs from 80 to 515, which keeps the nose, 90 pixels ahead, inside the
        // picture to the end. The height swings 12 pixels either side of 170, once in about 3.1
        // seconds.
        const int x = 80 + static_cast<int>(t * 110);
        const int y = 170 + static_cast<int>(12 * std::sin(t * 2));
        const cv::Scalar body(120, 115, 110);
        cv::ellipse(image, {x, y}, {90, 26}, 0, 0, 360, body, cv::FILLED, cv::LINE_AA);
        cv::ellipse(image, {x - 10, y + 4}, {38, 10}, 0, 0, 360, cv::Scalar(60, 190, 230), cv::FILLED, cv::LINE_AA);
        std::vector<cv::Point> tail{{x - 88, y}, {x - 130, y - 35}, {x - 115, y}, {x - 130, y + 30}};
        cv::fillConvexPoly(image, tail, body, cv::LINE_AA);
        Caption(image, "The oily liver (yellow) helps a shark float", 330);
        writer.write(image);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tidewander-quiz-media <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Each step runs only while the earlier ones succeeded, so the first failure leaves the later
    // files unwritten and ends in the one message below.
    bool ok = !ec;
    ok = ok && cv::imwrite((folder / "WhaleShark.png").string(), WhaleShark());
    ok = ok && cv::imwrite((folder / "BlueWhale.png").string(), BlueWhale());
    ok = ok && cv::imwrite((folder / "OceanDepths.png").string(), OceanDepths());
    ok = ok && SharkLiverVideo((folder / "SharkLiver.mp4").string());
    if (!ok) {
        std::fprintf(stderr, "Cannot write the quiz media into %s\n", folder.string().c_str());
        return 1;
    }
    std::printf("Wrote the quiz media into %s\n", folder.string().c_str());
    return 0;
}
