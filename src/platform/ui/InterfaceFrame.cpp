/*
 * One recursive walk carries placement, opacity and raycast blocking down each active canvas's
 * tree, and both input and drawing are built on it. Input routing flattens the walk into a list of
 * hit targets once, then resolves the frame's pointer events and hover against that list, so a
 * layout change made by a callback reaches hit testing on the next routing pass. Rendering walks
 * the canvases again, first to refresh widget tints and then to draw. Press, hover, focus and the
 * text texture cache live in one function-local static shared by the entry points.
 */
#include "platform/ui/InterfaceFrame.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/TextTextureCache.h"
#include "platform/ui/UiTransform.h"

namespace deckstar {

namespace {

// Values accumulated from the canvas down to one object. Walk hands the node to the visitor and
// then passes it on as the parent of the object's children.
struct Node {
    GameObject* Object = nullptr;
    UiPlacement Place;
    float Alpha = 1.0f;
    bool Blocks = true;
};

// Depth first in hierarchy order, which is drawing order: later nodes are on top. Layout
// groups arrange their children before the children are visited.
template <class Visit>
void Walk(GameObject& object, const Node& parent, bool isRoot, Visit& visit) {
    // An inactive object drops its whole subtree: no arranging, hit targets, tint refresh or
    // drawing below it.
    if (!object.ActiveSelf()) return;
    Node node{&object, parent.Place, parent.Alpha, parent.Blocks};
    // The canvas object keeps the canvas rectangle it was given; a RectTransform on it is not
    // applied.
    if (!isRoot) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            Rect laid = RectLayout::Compute(parent.Place.Laid, rect->Placement());
            Vector3 s = object.GetTransform().LocalScale();
            Vector2 pivot{laid.X + rect->Pivot.x * laid.Width, laid.Y + rect->Pivot.y * laid.Height};
            // Laid stays unscaled, so children are laid out as if no scale applied, while the
            // scale about the pivot accumulates separately in Xform.
            node.Place = {laid, parent.Place.Xform.ScaledAbout(pivot, {s.x, s.y})};
        }
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. Blocking can only be switched off
        // on the way down; a deeper group cannot restore it.
        node.Alpha *= group->Alpha;
        node.Blocks = node.Blocks && group->BlocksRaycasts;
    }
    visit(node);
    if (GridLayoutGroup* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) grid->Arrange(node.Place.Laid);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Walk(*t.GetChild(i)->GetGameObject(), node, false, visit);
}

template <class Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
    Node root{nullptr, {canvas.CanvasRectangle(), {}}, 1.0f, true};
    Walk(*canvas.GetGameObject(), root, true, visit);
}

Vector2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// One raycastable object reduced to window pixels. CanvasScale is kept so that a point that hits
// it can be converted back to the units of its canvas.
struct HitTarget {
    GameObject* Object = nullptr;
    Rect Screen;  // window pixels, top-left corner
    float CanvasScale = 1.0f;
};

// Pressed lasts from press to release across frames. PressedScale is the canvas scale taken at the
// press, so drags and the release convert correctly even when the pointer is over another canvas
// or over nothing.
struct FrameState {
    Ref<Selectable> Pressed;
    float PressedScale = 1.0f;
    Ref<Selectable> Hovered;
    Ref<InputField> Focus;
    std::unique_ptr<TextTextureCache> TextCache;
    bool ListenerSet = false;
    bool Routing = true;

    // At exit the backend the cache was made for is usually gone already.
    ~FrameState() {
        if (TextCache) TextCache->Abandon();
    }
};

FrameState& State() {
    static FrameState state;
    return state;
}

// Targets come out in drawing order, which TopHit relies on. The selectables list, when asked for,
// also includes widgets on objects that block nothing, because their tints need refreshing too.
std::vector<HitTarget> CollectTargets(std::vector<Selectable*>* selectables) {
    std::vector<HitTarget> targets;
    Vector2 screen = ScreenSize();
    for (Canvas* canvas : Canvas::Active()) {
        float scale = canvas->ScaleFactor();
        WalkCanvas(*canvas, [&](const Node& node) {
            if (selectables) {
                for (Selectable* s : node.Object->GetComponents<Selectable>()) selectables->push_back(s);
            }
            if (!node.Blocks) return;
            for (const Graphic* g : node.Object->GetComponents<Graphic>()) {
                if (!g->IsActiveAndEnabled() || !g->RaycastTarget) continue;
                Rect r = node.Place.Final();
                // Canvas y grows upwards and window y downwards. On a screen 1080 high at scale 2,
                // Y 100 with Height 50 gives a top edge of 1080 - 150 * 2 = 780 and a height of
                // 100.
                targets.push_back({node.Object, {r.X * scale, screen.y - (r.Y + r.Height) * scale, r.Width * scale, r.Height * scale}, scale});
                // A hit reports the object, not the graphic, so one target per object is enough.
                break;
            }
        });
    }
    return targets;
}

// Searches from the back so that the last drawn target wins. The result points into targets, so it
// is valid only while that vector lives unchanged.
const HitTarget* TopHit(const std::vector<HitTarget>& targets, Vector2 point) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->Screen.Contains(point)) return &*it;
    }
    return nullptr;
}

// The widget a hit on this object works: the nearest active, enabled selectable at or above it.
Selectable* SelectableFor(GameObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        for (Selectable* s : t->GetGameObject()->GetComponents<Selectable>()) {
            // A disabled selectable is passed over and the climb goes on, but an enabled one that
            // is not interactable still ends the search and shields whatever is above it.
            if (s->IsActiveAndEnabled()) return s;
        }
        if (const Canvas* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
    }
    return nullptr;
}

// The usable field step places from this one in drawing order, wrapping around.
InputField* NextField(const std::vector<Selectable*>& selectables, InputField* from, int step) {
    std::vector<InputField*> fields;
    for (Selectable* s : selectables) {
        // The starting field is kept even when it is no longer interactable, since its position is
        // what the step counts from.
        if (auto* f = dynamic_cast<InputField*>(s); f && (f == from || f->IsInteractable())) fields.push_back(f);
    }
    auto at = std::find(fields.begin(), fields.end(), from);
    if (at == fields.end() || fields.size() < 2) return nullptr;
    auto n = static_cast<long>(fields.size());
    // Adding n keeps the index from going negative: with three fields, index 0 and step -1 give (0
    // - 1 + 3) % 3 = 2.
    long i = ((at - fields.begin()) + step % n + n) % n;
    return fields[static_cast<std::size_t>(i)];
}

Vector2 ToCanvas(Vector2 screenPoint, float scale) { return CanvasScaling::ScreenToCanvas(screenPoint, ScreenSize(), scale); }

void SetHovered(Selectable* next) {
    FrameState& s = State();
    Selectable* old = s.Hovered.Get();
    if (old == next) return;
    if (old) old->SetHovered(false);
    if (next) next->SetHovered(true);
    s.Hovered = next;
}

void ReleasePressed(Vector2 point, Selectable* under) {
    FrameState& s = State();
    Selectable* pressed = s.Pressed.Get();
    // Cleared before the callbacks run, so the press is already over for any code they call.
    s.Pressed = nullptr;
    if (!pressed) return;
    bool inside = under == pressed;
    pressed->OnPointerUp(ToCanvas(point, s.PressedScale), inside);
    // Interactability is tested again after OnPointerUp, because that callback may have disabled
    // the widget.
    if (inside && pressed->IsInteractable()) pressed->OnPointerClick();
}

}  // namespace

void InterfaceFrame::EnsureInstalled() {
    FrameState& s = State();
    if (!s.ListenerSet) {
        Input::SetFrameListener(&InterfaceFrame::RouteInput);
        s.ListenerSet = true;
    }
    Input::EnsureInstalled();
}

void InterfaceFrame::SetRouting(bool on) { State().Routing = on; }

void InterfaceFrame::RouteInput() {
    FrameState& s = State();
    // Returning here leaves press, hover and focus as they were and sends no new over-interface
    // flag to Input.
    if (!s.Routing) return;
    std::vector<Selectable*> selectables;
    std::vector<HitTarget> targets = CollectTargets(&selectables);
    bool overUi = false;

    for (const PointerEvent& e : Input::PointerEvents()) {
        const HitTarget* hit = TopHit(targets, e.Position);
        Selectable* under = hit ? SelectableFor(hit->Object) : nullptr;
        switch (e.Action) {
            case PointerAction::Press: {
                // The flag only ever turns on during the loop, so a press on the interface counts
                // for the whole frame even if the pointer has since moved away.
                overUi = overUi || hit != nullptr;
                // Passing no widget makes the old press end as outside, so it cannot click.
                ReleasePressed(e.Position, nullptr);  // a release we never saw
                bool usable = under && under->IsInteractable();
                // A press anywhere else takes the focus away from the current field. A field being
                // pressed gets OnSelect before its OnPointerDown.
                SetFocus(usable ? dynamic_cast<InputField*>(under) : nullptr);
                if (usable) {
                    s.Pressed = under;
                    s.PressedScale = hit->CanvasScale;
                    under->OnPointerDown(ToCanvas(e.Position, hit->CanvasScale));
                }
                break;
            }
            case PointerAction::Move:
                if (Selectable* pressed = s.Pressed.Get()) pressed->OnPointerDrag(ToCanvas(e.Position, s.PressedScale));
                break;
            case PointerAction::Release:
                // Pressed is read before ReleasePressed clears it, so letting go outside after
                // pressing a widget still counts as interface input.
                overUi = overUi || hit != nullptr || s.Pressed.Get() != nullptr;
                ReleasePressed(e.Position, under);
                break;
        }
    }

    // A held press that lost its widget (disabled or gone) ends without a click.
    if (Selectable* pressed = s.Pressed.Get(); pressed && !pressed->IsInteractable()) {
        pressed->OnPointerUp(ToCanvas(Input::PointerPosition(), s.PressedScale), false);
        s.Pressed = nullptr;
    }
    // Hover comes from the current pointer position rather than from the events, so it is updated
    // even in a frame without any.
    const HitTarget* now = TopHit(targets, Input::PointerPosition());
    SetHovered(now ? SelectableFor(now->Object) : nullptr);
    overUi = overUi || now != nullptr || s.Pressed.Get() != nullptr;
    Input::SetPointerOverUi(overUi);

    if (InputField* field = s.Focus.Get()) {
        if (!field->IsInteractable()) {
            SetFocus(nullptr);
        } else {
            field->ProcessKeyboard(Input::KeyEvents(), Input::Composition(), Input::CompositionCursor());
            // The focus is compared again because handling the keys may have moved it; a Tab must
            // not override that newer choice.
            if (int step = field->TakeTabRequest(); step != 0 && s.Focus.Get() == field) {
                if (InputField* next = NextField(selectables, field, step)) SetFocus(next);
            }
        }
    }
    // The platform places the IME's candidates at the focused field.
    InputField* focused = s.Focus.Get();
    const RectTransform* focusedRect = focused ? focused->GetComponent<RectTransform>() : nullptr;
    Input::SetTextInputArea(focused ? std::optional<Rect>(focusedRect ? focusedRect->ScreenRect() : Rect{})
                                    : std::nullopt);
    // Runs last so the tints reflect the press, hover and focus settled above.
    for (Selectable* selectable : selectables) selectable->RefreshVisuals();
}

void InterfaceFrame::Render(DrawList& list, RenderBackend& backend) {
    FrameState& s = State();
    if (!s.TextCache || s.TextCache->Backend() != &backend) {
        // Textures of another backend are not ours to free here: its owner releases them.
        if (s.TextCache) s.TextCache->Abandon();
        s.TextCache = std::make_unique<TextTextureCache>(&backend);
    }
    Vector2 screen = ScreenSize();
    std::vector<Canvas*> canvases = Canvas::Active();
    // Values set during Update show in this frame's widgets.
    for (Canvas* canvas : canvases) {
        WalkCanvas(*canvas, [](const Node& node) {
            for (Selectable* sel : node.Object->GetComponents<Selectable>()) sel->RefreshVisuals();
        });
    }
    for (Canvas* canvas : canvases) {
        UiDrawContext context{&list, &backend, s.TextCache.get(), screen, canvas->ScaleFactor()};
        WalkCanvas(*canvas, [&](const Node& node) {
            for (Graphic* g : node.Object->GetComponents<Graphic>()) {
                if (g->IsActiveAndEnabled()) g->Draw(context, node.Place.Final(), node.Place.Xform.Scale.y, node.Alpha);
            }
        });
    }
    s.TextCache->EndFrame();
}

GameObject* InterfaceFrame::Raycast(Vector2 screenPoint) {
    // Each call walks every active canvas afresh, which also arranges enabled grids, so the answer
    // matches the current layout.
    std::vector<HitTarget> targets = CollectTargets(nullptr);
    const HitTarget* hit = TopHit(targets, screenPoint);
    return hit ? hit->Object : nullptr;
}

Selectable* InterfaceFrame::SelectableAt(Vector2 screenPoint) { return SelectableFor(Raycast(screenPoint)); }

InputField* InterfaceFrame::Focused() { return State().Focus.Get(); }

void InterfaceFrame::SetFocus(InputField* field) {
    FrameState& s = State();
    InputField* old = s.Focus.Get();
    if (old == field) return;
    // Stored before the callbacks, so Focused() already returns the new field inside OnDeselect
    // and OnSelect.
    s.Focus = field;
    if (old) old->OnDeselect();
    if (field) field->OnSelect();
}

void InterfaceFrame::ReleaseBackend(RenderBackend& backend) {
    FrameState& s = State();
    // A cache made for a different backend is left alone.
    if (s.TextCache && s.TextCache->Backend() == &backend) s.TextCache.reset();
    SpriteCache::Release(&backend);
}

// Widgets get no pointer-up, hover or deselect callback here. The routing switch and the listener
// registration survive a reset.
void InterfaceFrame::Reset() {
    FrameState& s = State();
    s.Pressed = nullptr;
    s.Hovered = nullptr;
    s.Focus = nullptr;
    s.TextCache.reset();
    SpriteCache::Clear();
}

}  // namespace deckstar
