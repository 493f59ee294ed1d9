/*
 * Converts this object's position into globe angles: going through earthTransform's local space
 * takes out the globe's own rotation, and normalizing leaves only a direction.
 */
#include "app/gaze/ReticleLatLong.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace app {

std::string ReticleLatLong::FormatLatLong(float longitude, float latitude) {
    return fmt::format("{:.2f}\n{:.2f}", longitude, latitude);
}

void ReticleLatLong::OnFrame() {
    if (!earthTransform || !latLongLabel) return;
    const engine::Vector3 local = earthTransform->transform().InverseTransformPoint(transform().position());
    const engine::Vector3 n = engine::Math::Normalized(local);
    constexpr float kDegrees = 57.29578f;
    // The clamp keeps a rounding error past 1 from giving NaN. For n = (0, 0.5, 0.866) latitude is
    // 30 and longitude 0; for (1, 0, 0) they are 0 and 90.
    const float latitude = std::asin(std::clamp(n.y, -1.f, 1.f)) * kDegrees;
    const float longitude = std::atan2(n.x, n.z) * kDegrees;
    latLongLabel->text = FormatLatLong(longitude, latitude);
}

}  // namespace app
