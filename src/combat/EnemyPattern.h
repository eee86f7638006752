#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// A formation: the world position of the index-th of total enemies. WaveOffset shifts the
// whole formation; ReverseHorizontal is set by the sub-wave that uses it.
class EnemyPattern : public Component {
    DECKSTAR_COMPONENT(EnemyPattern, Component)

    Vector3 WaveOffset;

    bool ReverseHorizontal() const { return reverseHorizontal_; }
    void SetReverseHorizontal(bool reverse) { reverseHorizontal_ = reverse; }

    virtual Vector3 GetEnemyPosition(int index, int total);

protected:
    // Where a spread k of count entries puts entry k: 0 .. 1 from one end to the other. A
    // spread of one entry has no ends: it sits in the middle (0.5) instead of dividing by zero.
    static float SpreadFraction(int k, int count);

private:
    bool reverseHorizontal_ = false;
};

}  // namespace deckstar
