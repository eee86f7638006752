#pragma once

#include "platform/math/Vector2.h"

namespace deckstar {

class DrawList;
class GameObject;
class InputField;
class RenderBackend;
class Selectable;

// The interface's part of each frame. In the input phase it routes this frame's pointer
// events to the topmost widget under them (presses, drags, clicks, focus), feeds typed text
// to the focused field and tells Input whether the pointer is over the interface. In the
// render phase it draws every active canvas after the world. Main thread only.
class InterfaceFrame {
public:
    // Hooks the routing into the current engine's input phase (done by every Canvas).
    static void EnsureInstalled();
    // Pointer routing and keyboard for this frame; normally called by Input's frame hook.
    static void RouteInput();
    // A run with no screen and no pointer (the headless simulator without drawing) switches the
    // routing off: no hit targets, hover, presses, focus or widget tints are worked out per frame.
    // On by default.
    static void SetRouting(bool on);
    // Appends every active canvas, in order, to the frame's list; text and sprites become
    // textures of this backend.
    static void Render(DrawList& list, RenderBackend& backend);

    // The topmost element that catches the pointer at a window pixel, or nullptr.
    static GameObject* Raycast(Vector2 screenPoint);
    // The widget a tap at this pixel would work (it may be non-interactable), or nullptr.
    static Selectable* SelectableAt(Vector2 screenPoint);

    static InputField* Focused();
    // Moves the focus (nullptr clears it); the field losing it ends its edit.
    static void SetFocus(InputField* field);

    // Forgets focus, press and hover and releases text and sprite textures (engine teardown, tests).
    static void Reset();
    // Releases the text and sprite textures made on this backend; its owner calls this while
    // the backend is still alive, before destroying it.
    static void ReleaseBackend(RenderBackend& backend);
};

}  // namespace deckstar
