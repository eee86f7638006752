/*
 * Keeps one recorded mode switch per process, creating it when asked for and none is recorded.
 */
#include "level/RegularMode.h"

#include "platform/core/ManagerRecord.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(RegularMode, DECKSTAR_FIELD(On))

namespace {
ManagerRecord<RegularMode> instance;
}

RegularMode* RegularMode::Instance() {
    if (RegularMode* current = instance.Get()) return current;
    GameObject* go = GameObject::Create("RegularMode");
    auto* mode = go->AddComponent<RegularMode>();
    instance.Set(mode);
    // Overrides the field's default of true, which a component placed in a scene starts from.
    mode->On = false;
    DontDestroyOnLoad(go);
    return mode;
}

void RegularMode::Start() { instance.Claim(this); }

void RegularMode::OnDestroy() { instance.Forget(this); }

}  // namespace deckstar
