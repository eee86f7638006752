#pragma once

#include "platform/core/Component.h"

namespace deckstar {

class Bullet;

// Something an ability does to every projectile a gun makes (bigger, tougher...). Guns keep a
// list of them and apply each to a new projectile before its first frame.
class BulletEffect : public Component {
    DECKSTAR_COMPONENT(BulletEffect, Component)

    virtual void Activate(Bullet& bullet) = 0;
    virtual void Deactivate(Bullet& bullet) = 0;
};

}  // namespace deckstar
