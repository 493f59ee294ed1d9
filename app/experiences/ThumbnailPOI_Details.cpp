/*
 * Rewrites experienceLocation once, at creation, by copying it into a new string.
 */
#include "app/experiences/ThumbnailPOI_Details.h"

namespace app {

void ThumbnailPOI_Details::OnCreate() {
    std::string text;
    text.reserve(experienceLocation.size());
    for (std::size_t i = 0; i < experienceLocation.size(); ++i) {
        // The length check keeps the look-ahead in range; a backslash at the very end is copied as
        // it stands.
        if (experienceLocation[i] == '\\' && i + 1 < experienceLocation.size() && experienceLocation[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += experienceLocation[i];
        }
    }
    experienceLocation = std::move(text);
}

}  // namespace app
