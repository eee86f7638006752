#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace deckstar {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// Owned by its GameObject; world values are computed through the parent chain.
//
// A transform is what the per-frame passes read of thousands of objects (the updates of moving
// objects, the volume rebuild, bounds checks): its parent link, its local values and the
// object's layer fill exactly one cache line, and transforms are allocated apart from their
// objects, one after another (PoolAllocator::Transforms). A pass over many objects then reads
// one line per object from a dense run of lines, not one line out of each object's several.
// The child list and everything else of the object stay with the GameObject.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    GameObject* GetGameObject() const { return gameObject_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    // At the origin, unrotated and unscaled, by value (a -0 counts as 0).
    inline bool LocalIsIdentity() const;
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }

    // A root's world values are its local ones; children go up the parent chain.
    Vector3 Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    // Refuses (and logs) a parent inside this transform's own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Parent() const { return parent_; }
    inline int ChildCount() const;  // defined with GameObject, which keeps the child list
    Transform* GetChild(int index) const;
    inline const std::vector<Transform*>& Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Descendant by a path of child names, "a/b"; nullptr if there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& up = Vector3::Up()) { LookAt(target.Position(), up); }
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vector3& v, Space space = Space::Self);

    // Up the chain, this transform first: each level scales, rotates and moves the point.
    Vector3 TransformPoint(const Vector3& p) const {
        Vector3 out = p;
        for (const Transform* t = this; t; t = t->parent_)
            out = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, out);
        return out;
    }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }

    // The layer of the object (GameObject::Layer), kept here for the passes that read both.
    int ObjectLayer() const { return layer_; }

private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    void DetachFromParentList();
    inline std::vector<Transform*>& ChildList();  // the list to change

    Transform* parent_ = nullptr;
    GameObject* gameObject_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    int32_t layer_ = 0;  // the object's; set through GameObject::SetLayer
};

static_assert(sizeof(Transform) <= 64, "a transform fills at most one cache line");

inline bool Transform::LocalIsIdentity() const {
#if defined(__SSE2__)
    // The usual case, the identity's own bits, in three compares of the ten values (which lie
    // one after another); any other bits (-0, NaN) take the compare by value below.
    static_assert(offsetof(Transform, localRotation_) == offsetof(Transform, localPosition_) + 12 &&
                  offsetof(Transform, localScale_) == offsetof(Transform, localRotation_) + 16);
    const char* values = reinterpret_cast<const char*>(&localPosition_);
    constexpr int One = 0x3f800000;  // 1.0f
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));       // p.x p.y p.z q.x
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16));  // q.y q.z q.w s.x
    const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values + 32));  // s.y s.z
    const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(a, _mm_setzero_si128()),
                                                     _mm_cmpeq_epi32(b, _mm_set_epi32(One, One, 0, 0))),
                                       _mm_cmpeq_epi32(c, _mm_set_epi32(0, 0, One, One)));
    if (_mm_movemask_epi8(same) == 0xFFFF) return true;
#endif
    const Vector3& p = localPosition_;
    const Quaternion& q = localRotation_;
    const Vector3& s = localScale_;
    if (p.x != 0.0f || p.y != 0.0f || p.z != 0.0f) return false;
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f) return false;
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

}  // namespace deckstar
