/*
 * Converts between world and local values and edits the hierarchy. Only local values are stored,
 * so world setters divide out the parent chain and world getters walk it. Hierarchy changes must
 * keep the parent link, the parent's child list with its optional ChildOrder, and the scene's root
 * list in agreement. SetParent does this in a fixed order: read world values, unlink, change
 * scene, link, restore world values, refresh activation.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/util/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PoolAllocator.h"
#include "platform/core/Scene.h"

namespace deckstar {

void* Transform::operator new(std::size_t size) { return PoolAllocator::New(PoolAllocator::Transforms(), size); }

void Transform::operator delete(void* block, std::size_t size) noexcept {
    PoolAllocator::Delete(PoolAllocator::Transforms(), block, size);
}

namespace {
// An axis with zero scale gives 0 instead of infinity or NaN: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    auto d = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The recursion undoes the outermost level first, then each level reverses TransformPoint:
    // move, rotate, scale. Under an unrotated root at x = 10 with scale 2, world x = 16 becomes 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? Children()[index] : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Leaves the transform neither a child nor a root; the caller must link it again.
void Transform::DetachFromParentList() {
    if (!parent_) return;
    auto& list = parent_->ChildList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (ChildOrder* order = parent_->gameObject_->childOrder_.get()) order->Remove(gameObject_->childOrdinal_);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also counts the transform itself, so this refuses self-parenting too.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: \"" + gameObject_->Name() + "\" cannot become a child of its own descendant");
        return;
    }
    // Read before any link changes, since all three follow the old parent chain.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();

    Scene* scene = gameObject_->scene_;
    if (parent_) DetachFromParentList();
    else if (scene) scene->RemoveRoot(gameObject_);

    Scene* target = parent ? parent->gameObject_->scene_ : scene;
    if (!target) {
        // Parenting to nothing from a holder-less object: keep it where it was.
        target = scene;
    }
    // Moves ownership only, which is why the root and child lists are handled separately around
    // it.
    if (scene && target && target != scene) scene->MoveSubtree(gameObject_, *target);
    if (parent) {
        parent_ = parent;
        parent->ChildList().push_back(this);
        if (ChildOrder* order = parent->gameObject_->childOrder_.get()) gameObject_->childOrdinal_ = order->Append();
    } else if (target) {
        target->InsertRoot(gameObject_);
    }
    if (worldPositionStays) {
        // These need the new parent_ already set. A world scale of 6 under a parent scale of 2 is
        // stored as 3.
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        localScale_ = DivideSafe(scale, parentScale);
    }
    gameObject_->RefreshActivation();
}

int Transform::SiblingIndex() const {
    if (parent_) {
        const std::vector<Transform*>& siblings = parent_->Children();
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    Scene* scene = gameObject_->scene_;
    return scene ? scene->RootIndex(gameObject_) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->ChildList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // The list no longer holds this child, so its size is the last valid place: with three
        // children, index 5 becomes 2.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        parent_->gameObject_->childOrder_.reset();  // no longer in the order children came
    } else if (Scene* scene = gameObject_->scene_) {
        scene->RemoveRoot(gameObject_);
        // InsertRoot takes a negative index as "at the end"; raising it to 0 puts the root first,
        // as with children.
        scene->InsertRoot(gameObject_, std::max(index, 0));
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" equals "a/b", and an empty path returns this
        // transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child with the name is taken without going back: if only a second "a" holds
        // "b", "a/b" gives nullptr.
        for (Transform* child : current->Children())
            if (child->gameObject_->Name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 forward = target - Position();
    // Closer than about 1e-6 there is no usable direction, so the rotation stays.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, up));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) localRotation_ = (localRotation_ * q).Normalized();
    else SetRotation((q * Rotation()).Normalized());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * Quaternion::AngleAxis(degrees, axis)).Normalized();
    } else {
        SetRotation((Quaternion::AngleAxis(degrees, axis) * Rotation()).Normalized());
    }
}

void Transform::Translate(const Vector3& v, Space space) {
    // TransformDirection only rotates, so scale does not change the distance moved.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(v) : v));
}

}  // namespace deckstar
