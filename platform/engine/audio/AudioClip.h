#pragma once
// Audio clips: decoded sound in memory as interleaved float samples. Loaded from any file
// FFmpeg can read; a missing or undecodable file gives an empty clip (length 0) and an
// error line naming it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` holds frames × channels values, interleaved; samples that are not finite become 0.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    // Decodes a whole file (a relative path is taken from the content folder). Never null.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int frameCount() const { return frameCount_; }
    // Seconds.
    float length() const;
    bool empty() const { return frameCount_ == 0; }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    int frameCount_;
    std::vector<float> samples_;
};

namespace Resources {
// The generated sound "Sounds/<name>.wav" (found as any other asset), decoded afresh.
std::shared_ptr<AudioClip> LoadSound(std::string_view name);
}  // namespace Resources

}  // namespace engine
