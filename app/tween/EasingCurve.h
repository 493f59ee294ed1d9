#pragma once
// A key-framed curve that maps normalised time to an easing factor. Between two keys the
// value follows a cubic Hermite segment shaped by the keys' tangents; before the first key
// and after the last it holds their values. The default is the straight line through (0, 0)
// and (1, 1).
#include <vector>

namespace app {

class EasingCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   // slope arriving at the key
        float outTangent = 0;  // slope leaving the key
    };

    EasingCurve();
    // Keys in any order; they are kept sorted by time.
    explicit EasingCurve(std::vector<Key> keys);

    static EasingCurve Linear();
    // Flat at both ends: slow start, slow finish.
    static EasingCurve EaseInOut();

    const std::vector<Key>& keys() const { return keys_; }
    void AddKey(Key key);

    // A curve without keys evaluates to 0.
    float Evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace app
