#pragma once
// The root of an interface subtree and how it is placed: over the screen (world units are
// pixels, the rectangle is the screen), in front of a camera (the screen's rectangle on a
// plane `planeDistance` ahead of the camera), or anywhere in the world. Its camera is the one
// pointer positions are seen through; it can be swapped out and given back at any time.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <vector>

namespace engine {

class Graphic;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    float planeDistance = 100.f;
    int sortingLayer = 0;  // higher draws later and is hit first
    int sortingOrder = 0;
    // An overlay that in stereo is drawn once over the whole screen, after the lenses, rather
    // than into each eye (what belongs between the eyes, such as their divider).
    bool spansBothEyes = false;

    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    // The camera screen points are seen through: none for overlays (and for camera canvases
    // without a camera, which then behave as overlays); the main camera for world canvases
    // without one.
    Camera* eventCamera() const;
    bool isOverlay() const;

    // The outermost canvas this one is nested in (itself when it is the outermost).
    Canvas* rootCanvas() const;

    // Graphics that draw on this canvas, back to front: active and enabled, in hierarchy
    // order, not counting those of nested canvases. A graphic's depth is its index here.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The same into `out`, reusing its storage (no allocation once it is large enough).
    void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;
    // Enabled canvases back to front: camera and world canvases first, then overlays; each
    // kind by sorting layer, sorting order, then the order they were enabled.
    static std::vector<Canvas*> AllInDrawOrder();
    // Position in AllInDrawOrder.
    int renderOrder() const;

    // Places screen-space canvases on the screen or in front of their camera. Runs when the
    // canvas is enabled and after every frame's updates (so before rendering).
    void RefreshScreenPose();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    Ref<Camera> worldCamera_;
};

}  // namespace engine
