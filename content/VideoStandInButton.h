#pragma once
// Opens one of the stand-in server's sample videos from the menu stand-in, as a video button
// of the menu world will: with a signed address for a signed-in user, else from the sample file
// the embedded server keeps in the persistent-data folder.
#include "platform/engine.h"
#include "platform/video.h"

#include <string>

namespace content {

class VideoStandInButton : public engine::Component {
public:
    std::string baseName;  // "Sample_360": streamed as "<base>.m3u8", stored as "<base>.mp4"
    std::string title;
    std::string location;
    video::StereoPacking stereoPacking = video::StereoPacking::None;
    bool flat = false;

    void Open();
};

}  // namespace content
