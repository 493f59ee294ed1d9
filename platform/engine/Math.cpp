/*
 * Implements vector, angle and rotation math on top of glm, plus a shared random generator. Angles
 * come in and go out in degrees and become radians only around the trigonometry. Euler and
 * EulerAngles rely on the same order, Ry * Rx * Rz, and must change together. Interpolation clamps
 * t to 0..1 unless the name says Unclamped.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace engine {

// Equality within a tolerance is not transitive, so it can't back a hash or an exact lookup.
bool operator==(Color x, Color y) { return Math::ApproxEqual(x.ToVector(), y.ToVector()); }

namespace Math {

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: about 0.001 at 1000. The kEpsilon term is the
    // floor near zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}

template <typename V>
static bool Close(const V& a, const V& b) {
    V d = a - b;
    // Compares the squared distance, so the limit is a distance of 1e-5.
    return glm::dot(d, d) < 1e-10f;
}
bool ApproxEqual(const Vector2& a, const Vector2& b) { return Close(a, b); }
bool ApproxEqual(const Vector3& a, const Vector3& b) { return Close(a, b); }
bool ApproxEqual(const Vector4& a, const Vector4& b) { return Close(a, b); }
bool ApproxEqual(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; both must be unit quaternions.
    return std::fabs(glm::dot(a, b)) > 1.f - 1e-6f;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. Descending ranges work: from 10 to 0, 2.5 gives
// 0.75.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
float Repeat(float t, float length) {
    // floor wraps negatives upward: -30 with length 360 gives 330. The clamp catches rounding;
    // length must be positive.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // With length 5, t = 7 comes back down to 3.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // Takes the short way round, in (-180, 180]: from 10 to 350, 340 becomes -20.
    if (d > 180.f) d -= 360.f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself when within reach, so repeated steps end on it without
    // overshooting.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t² - 2t³ has zero slope at both ends; t = 0.25 gives 0.15625.
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }
Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test still matters for a negative maxDistance, where the division below would be by
    // zero.
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.f, 1.f)) * kRad2Deg;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& d) {
    // The rightmost factor acts first: z, then x, then y.
    return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // fmod keeps the sign, so a tiny negative angle lands just under 360; it is reported as 0.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; read the angles off the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float r12 = m[2][1];  // row 1, column 2 = -sin(x)
    float x = std::asin(std::clamp(-r12, -1.f, 1.f));
    float y, z;
    // Near x = ±90 degrees both atan2 arguments below shrink towards zero, and y and z turn about
    // the same axis, so only their combination can be read.
    if (std::fabs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    // A zero forward has no direction to look in.
    if (glm::dot(forward, forward) < 1e-12f) return QuatIdentity();
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // forward parallel to up: pick any perpendicular right axis
        x = glm::cross(std::fabs(z.y) < 0.99f ? Vec3::up : Vec3::right, z);
    }
    x = glm::normalize(x);
    // Rebuilt from z and x, so up is only a hint and need not be perpendicular to forward.
    Vector3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    // The dot product is the cosine of half the angle, hence the doubling. Rotations under about
    // 0.16 degrees apart give exactly 0, which RotateTowards tests for.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    // glm::rotation expects unit vectors.
    return glm::rotation(Normalized(from), Normalized(to));
}

Matrix4x4 TRS(const Vector3& p, const Quaternion& r, const Vector3& s) {
    Matrix4x4 m = glm::mat4_cast(r);
    // Scaling the columns equals multiplying by the scale on the right: points are scaled, then
    // rotated, then moved.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.f);
    return m;
}
// w = 1 lets the translation apply, while w = 0 below leaves it out. There is no perspective
// divide.
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.f)); }
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0.f)); }
Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    // Also met when squaring large finite components overflows; NaN keeps the bad input visible to
    // IsFinite.
    if (!std::isfinite(len)) return Vector3(std::numeric_limits<float>::quiet_NaN());
    return len > 1e-5f ? v / len : Vector3(0);
}

bool IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Math

namespace Random {
namespace {
std::mt19937& Generator() {
    // The fixed seed makes runs repeat when InitState isn't called.
    static std::mt19937 g(12345u);
    return g;
}
}  // namespace
void InitState(unsigned seed) { Generator().seed(seed); }
int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // hi is excluded, and the distribution needs a non-empty range, hence the guard above.
    return std::uniform_int_distribution<int>(lo, hi - 1)(Generator());
}
float Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // The distribution leaves out its upper bound, so the bound moves up one float to let hi be
    // drawn.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.f))(Generator());
}
float Value() { return Range(0.f, 1.f); }
}  // namespace Random

}  // namespace engine
