/*
 * Processes each listed folder under the streaming-assets path once, on the first frame.
 */
#include "app/content/EncryptionDevTool.h"

#include "app/content/VantorelEncryption.h"

namespace app {

void EncryptionDevTool::OnFirstFrame() {
    for (const std::string& folder : folders) {
        directory = engine::Application::streamingAssetsPath() + "/" + folder;
        // With both flags set, a folder is encrypted first and then decrypted.
        if (encrypt) VantorelEncryption::Instance()->Encrypt(directory);
        if (decrypt) VantorelEncryption::Instance()->Decrypt(directory);
    }
}

}  // namespace app
