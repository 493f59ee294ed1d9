#pragma once
// The title and place of a video, handed to the video experience's labels. An authored
// backslash-n in the place becomes a line break.
#include "platform/engine.h"

#include <string>

namespace app {

class ThumbnailPOI_Details : public engine::Component {
public:
    std::string experienceTitle;
    std::string experienceLocation;

    void OnCreate() override;
};

}  // namespace app
