#pragma once
// The state behind platform/vr.h, one per engine (an engine service).
#include "platform/vr.h"

#include <cstdint>
#include <set>

namespace vr {

class StereoDevice {
public:
    StereoDevice();
    ~StereoDevice();
    StereoDevice(const StereoDevice&) = delete;
    StereoDevice& operator=(const StereoDevice&) = delete;

    static StereoDevice& Get();

    ViewerProfile profile;
    bool stereo = false;
    bool centreEyeAvailable = true;
    std::set<std::uint64_t> untrackedCameras;  // cameras whose automatic head tracking is off

private:
    void BeforeCameraRenders(engine::Camera* camera);
};

}  // namespace vr
