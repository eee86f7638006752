#pragma once

#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// Development options a development scene may hold. Consulted only in development builds,
// and only when the scene has one.
class DebugManager : public Component {
    DECKSTAR_COMPONENT(DebugManager, Component)

    bool GodMode = false;
    bool DamagedGodMode = false;
    bool DisablePlayerGuns = false;
    TemplateRef TestingEnemy;

    // The first DebugManager of the scene, or nullptr.
    static DebugManager* Instance();
};

}  // namespace deckstar
