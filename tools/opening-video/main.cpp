// tidewander-opening-video: draws the first run's opening video, five seconds of light falling
// through the sea while bubbles rise, the maker's logo and then the app's title.
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 640, kHeight = 360, kFps = 25;
constexpr double kSeconds = 5;
const cv::Scalar kSurface(175, 130, 40);  // BGR
const cv::Scalar kDeep(70, 35, 5);
const cv::Scalar kGold(64, 191, 242);     // the logo plate of the onboarding screens
const cv::Scalar kInk(66, 41, 5);
const cv::Scalar kFoam(250, 245, 235);

// 0 before `start`, 1 after `start + length`, smooth between.
double Ramp(double t, double start, double length) {
    // The clamp holds the result at 0 or 1 outside the ramp, so two ramps can be multiplied into a
    // fade in and out. A quarter of the way, x = 0.25 gives 0.0625 * 2.5 = 0.156; halfway gives
    // 0.5. `length` must not be 0.
    const double x = std::clamp((t - start) / length, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

void Centred(cv::Mat& image, const std::string& text, int y, double scale, int thickness, const cv::Scalar& colour) {
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_DUPLEX, scale, thickness, &baseline);
    cv::putText(image, text, {(image.cols - size.width) / 2, y}, cv::FONT_HERSHEY_DUPLEX, scale, colour, thickness,
                cv::LINE_AA);
}

cv::Mat Frame(double t) {
    cv::Mat image(kHeight, kWidth, CV_8UC3);
    for (int y = 0; y < kHeight; ++y) image.row(y).setTo(kSurface + (kDeep - kSurface) * (static_cast<double>(y) / kHeight));
    // Shafts of light swaying from the surface.
    cv::Mat light = cv::Mat::zeros(image.size(), image.type());
    for (int i = 0; i < 5; ++i) {
        // The top centres lie 130 pixels apart, from 60 to 580, and sway up to 25 either way; `+
        // i` keeps the shafts out of step.
        const int top = 60 + i * 130 + static_cast<int>(25 * std::sin(t * 0.8 + i));
        std::vector<cv::Point> shaft{{top - 18, 0}, {top + 18, 0}, {top + 70, kHeight}, {top - 10, kHeight}};
        cv::fillConvexPoly(light, shaft, cv::Scalar(40, 35, 25), cv::LINE_AA);
    }
    // The shafts were painted on black first, so light isn't doubled where two overlap, and this
    // addition stops at 255 in each channel.
    image += light;
    // Bubbles rising, each on its own lane and speed.
    for (int i = 0; i < 18; ++i) {
        const double speed = 40 + 9 * (i % 5);
        const int x = 20 + (i * 97) % (kWidth - 40) + static_cast<int>(6 * std::sin(t * 3 + i));
        // The path is 400 pixels long, from y = 380 below the picture to -19 above it. As no
        // bubble's radius exceeds 6, the jump back to the bottom stays out of sight.
        const int y = kHeight - static_cast<int>(std::fmod(t * speed + i * 53, kHeight + 40)) + 20;
        cv::circle(image, {x, y}, 3 + i % 4, kFoam, 1, cv::LINE_AA);
    }
    // The maker's logo for the first half, then the title.
    const double logo = Ramp(t, 0.3, 0.6) * (1 - Ramp(t, 2.3, 0.4));
    // Full from 0.9 to 2.3 seconds and gone by 2.7, before the title begins at 2.8, so the two
    // never share a frame.
    if (logo > 0) {
        // Drawing on a copy and mixing it back fades only the plate and its letters; elsewhere
        // both images hold the same pixels.
        cv::Mat plate = image.clone();
        cv::rectangle(plate, {kWidth / 2 - 150, kHeight / 2 - 40}, {kWidth / 2 + 150, kHeight / 2 + 40}, kGold, cv::FILLED,
                      cv::LINE_AA);
        Centred(plate, "VANTOREL", kHeight / 2 + 16, 1.5, 3, kInk);
        cv::addWeighted(plate, logo, image, 1 - logo, 0, image);
    }
    const double title = Ramp(t, 2.8, 0.6);
    if (title > 0) {
        cv::Mat words = image.clone();
        Centred(words, "Tidewander", kHeight / 2, 1.8, 3, kFoam);
        Centred(words, "into the ocean", kHeight / 2 + 44, 0.8, 1, kFoam);
        cv::addWeighted(words, title, image, 1 - title, 0, image);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tidewander-opening-video <out.mp4>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // A bare file name has no parent to create. A folder that already exists isn't an error, so
    // `ec` is checked and not the return value.
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    cv::VideoWriter writer;
    if (ec || !writer.open(out.string(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), kFps,
                           {kWidth, kHeight})) {
        std::fprintf(stderr, "Cannot write the opening video %s\n", out.string().c_str());
        return 1;
    }
    // 125 frames, the last drawn for t = 4.96; each must have the size the writer was opened with.
    for (int frame = 0; frame < static_cast<int>(kSeconds * kFps); ++frame) writer.write(Frame(static_cast<double>(frame) / kFps));
    std::printf("Wrote the opening video %s\n", out.string().c_str());
    return 0;
}
