#include "weapons/MachineGun.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(MachineGun, DECKSTAR_FIELD(Arc), DECKSTAR_FIELD(CurrentAngle))

void MachineGun::Update() {
    if (InVolley) {
        // A one-shot volley has no sweep: it fires straight along the middle of the arc.
        float share = ShotsInVolley > 1 ? static_cast<float>(RemaingingShotsInVolley - 1) /
                                              static_cast<float>(ShotsInVolley - 1)
                                        : 0.5f;
        CurrentAngle = Arc * (share - 0.5f) + 180.0f;
        GetTransform().SetLocalRotation(Quaternion::AngleAxis(CurrentAngle, Vector3::Up()));
    }
    MultiShotGun::Update();
}

void MachineGun::Fire() {
    MultiShotGun::Fire();
    CurrentAngle = 0.0f;
}

}  // namespace deckstar
