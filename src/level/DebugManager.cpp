/*
 * Searches the scene on every Instance call and caches nothing, so the result follows scene
 * changes.
 */
#include "level/DebugManager.h"

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(DebugManager, DECKSTAR_FIELD(GodMode), DECKSTAR_FIELD(DamagedGodMode),
                  DECKSTAR_FIELD(DisablePlayerGuns), DECKSTAR_FIELD(TestingEnemy))

DebugManager* DebugManager::Instance() { return FindObjectOfType<DebugManager>(); }

}  // namespace deckstar
