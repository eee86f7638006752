#include "level/RegularMode.h"

#include "level/ManagerInstance.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(RegularMode, DECKSTAR_FIELD(On))

namespace {
ManagerInstance<RegularMode> instance;
}

RegularMode* RegularMode::Instance() {
    if (RegularMode* current = instance.Get()) return current;
    GameObject* go = GameObject::Create("RegularMode");
    auto* mode = go->AddComponent<RegularMode>();
    instance.Set(mode);
    mode->On = false;
    DontDestroyOnLoad(go);
    return mode;
}

void RegularMode::Start() { instance.Claim(this); }

void RegularMode::OnDestroy() { instance.Forget(this); }

}  // namespace deckstar
