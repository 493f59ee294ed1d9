/*
 * Turns WebVTT text into timed cues and finds the text to show at a given moment. Parse goes
 * through the text line by line with at most one cue open: a timing line closes the last cue and
 * opens the next, text lines add to it, and a blank line closes it. A malformed file costs only
 * the cues it spoils, and a missing one gives an empty set.
 */
#include "platform/video.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace video {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

std::optional<long> Number(std::string_view s) {
    long value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be digits: from_chars stops quietly at the first other character, so
    // "12x" is caught by the end check. It also accepts a minus sign, hence the test for
    // negatives.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

// "hh:mm:ss.ttt" or "mm:ss.ttt", in milliseconds.
std::optional<float> Timestamp(std::string_view s) {
    size_t dot = s.rfind('.');
    if (dot == std::string_view::npos || s.size() - dot - 1 != 3) return std::nullopt;
    auto millis = Number(s.substr(dot + 1));
    std::string_view clock = s.substr(0, dot);
    // Fields fill from the right, seconds first, so absent hours stay 0. "01:02:03.500" gives {3,
    // 2, 1} and then 3723500 ms.
    long fields[3] = {0, 0, 0};
    int count = 0;
    while (!clock.empty() && count < 3) {
        size_t colon = clock.rfind(':');
        std::string_view part = colon == std::string_view::npos ? clock : clock.substr(colon + 1);
        auto value = Number(part);
        if (!value) return std::nullopt;
        fields[count++] = *value;
        clock = colon == std::string_view::npos ? std::string_view() : clock.substr(0, colon);
    }
    // Text left in the clock means more than three fields. Minutes are held to 59 only when hours
    // are given, so "90:00.000" is accepted as 5400000 ms.
    if (!millis || count < 2 || !clock.empty() || fields[0] > 59 || (count == 3 && fields[1] > 59)) return std::nullopt;
    return static_cast<float>(((fields[2] * 60 + fields[1]) * 60 + fields[0]) * 1000 + *millis);
}

// The cue text without "<b>", "<v Speaker>" and the like.
std::string WithoutTags(std::string_view line) {
    std::string out;
    bool inTag = false;
    for (char c : line) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) out += c;
    }
    return out;
}

}  // namespace

Captions Captions::Parse(std::string_view text) {
    Captions captions;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.remove_prefix(3);
    if (text.rfind("WEBVTT", 0) != 0) return captions;
    std::istringstream in{std::string(text)};
    std::string raw;
    std::getline(in, raw);  // the header
    std::optional<CaptionCue> cue;
    auto finish = [&] {
        // A cue with no text lines is discarded here.
        if (cue && !cue->text.empty()) captions.cues_.push_back(std::move(*cue));
        cue.reset();
    };
    while (std::getline(in, raw)) {
        std::string_view line = Trim(raw);
        if (line.empty()) {
            finish();
            continue;
        }
        // Looked for before the open-cue test, so a timing line starts a new cue even when no
        // blank line came before it.
        size_t arrow = line.find("-->");
        if (arrow != std::string_view::npos) {
            finish();
            std::string_view endPart = Trim(line.substr(arrow + 3));
            endPart = endPart.substr(0, endPart.find_first_of(" \t"));  // cue settings follow
            auto start = Timestamp(Trim(line.substr(0, arrow)));
            auto end = Timestamp(endPart);
            // A refused timing leaves no cue open, which makes the lines below it pass unread.
            if (start && end && *end > *start) cue = CaptionCue{*start, *end, {}};
            continue;
        }
        if (!cue) continue;  // a cue's identifier, a note, or text of a refused cue
        if (!cue->text.empty()) cue->text += '\n';
        cue->text += WithoutTags(line);
    }
    finish();
    return captions;
}

Captions Captions::LoadBeside(const std::string& videoPath) {
    size_t dot = videoPath.rfind('.');
    size_t slash = videoPath.rfind('/');
    // A dot counts only in the last path part: "/a.b/clip" becomes "/a.b/clip.vtt", and
    // "/a/clip.mp4" becomes "/a/clip.vtt".
    std::string vtt = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? videoPath.substr(0, dot)
                                                                                                 : videoPath) +
                      ".vtt";
    std::ifstream in(vtt, std::ios::binary);
    if (!in) return {};
    // Caption files are small; one that is not is no caption file.
    constexpr std::size_t kMaxBytes = 4 << 20;
    std::string text;
    // The extra byte tells a file of exactly the limit from one that exceeds it.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) return {};
    return Parse(text);
}

std::string Captions::TextAt(float ms) const {
    std::string text;
    for (const CaptionCue& cue : cues_) {
        // The end is exclusive, so of two cues meeting at 2000 ms only the later shows at 2000.
        // Cues that overlap are joined by line breaks in file order.
        if (!(ms >= cue.startMs && ms < cue.endMs)) continue;
        if (!text.empty()) text += '\n';
        text += cue.text;
    }
    return text;
}

}  // namespace video
