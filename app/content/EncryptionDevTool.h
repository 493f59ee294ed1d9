#pragma once
// A development aid: on its first frame, encodes and/or decodes chosen folders under the
// streaming-assets folder.
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

class EncryptionDevTool : public engine::Component {
public:
    std::vector<std::string> folders;  // names under the streaming-assets folder, in order
    bool encrypt = false;
    bool decrypt = false;
    std::string directory;  // the folder being processed

    void OnFirstFrame() override;
};

}  // namespace app
