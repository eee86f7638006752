#pragma once

#include <vector>

#include "platform/physics/ContactPoint.h"

namespace deckstar {

class Collider;
class GameObject;

// What a component receives in OnCollisionEnter: the other side and the contact points, with
// normals pointing from the other collider towards the receiving one. Pointers are valid for the
// duration of the call.
struct Collision {
    GameObject* Other = nullptr;
    Collider* OtherCollider = nullptr;
    Collider* ThisCollider = nullptr;
    std::vector<ContactPoint> Contacts;
};

}  // namespace deckstar
