#pragma once

#include "platform/math/Vector3.h"

namespace deckstar {

class Collider;
class GameObject;

// One ray-cast hit: where the ray entered the volume, the surface normal there, and how far
// along the ray. A ray starting inside a volume hits it at distance 0, facing back along the ray.
struct RaycastHit {
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;
    GameObject* Object = nullptr;
};

}  // namespace deckstar
