#include "platform/core/ComponentLifecycle.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace deckstar {

void ComponentLifecycle::Register(Component& c) {
    if (c.wantsUpdate_) {
        c.updateSlot_ = static_cast<int32_t>(updaters_.size());
        updaters_.push_back({&c, c.transform_});
    }
    if (c.wantsLateUpdate_) {
        c.lateUpdateSlot_ = static_cast<int32_t>(lateUpdaters_.size());
        lateUpdaters_.push_back({&c, c.transform_});
    }
}

void ComponentLifecycle::Refresh(Component& c) {
    if (c.destroyed_) return;
    GameObject* go = c.gameObject_;
    if (go->activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        Register(c);
        c.Awake();
        // Awake may have changed the object's state; the nested refresh then already ran.
        if (c.destroyed_) return;
    }
    bool target = c.enabled_ && go->activeInHierarchy_;
    if (target == c.activeAndEnabled_) return;
    c.activeAndEnabled_ = target;
    c.RefreshTicking();
    if (target) {
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            c.startSlot_ = static_cast<uint32_t>(pendingStart_.size());
            pendingStart_.push_back(&c);
        }
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void ComponentLifecycle::Shutdown(Component& c) {
    if (c.destroyed_) return;
    if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        c.RefreshTicking();
        c.OnDisable();
    }
    c.destroyed_ = true;
    c.ticking_ = false;
    if (c.awoken_) c.OnDestroy();
}

void ComponentLifecycle::Forget(Component& c) {
    if (c.updateSlot_ >= 0) {
        updaters_[c.updateSlot_] = {};
        c.updateSlot_ = -1;
        ++updateHoles_;
    }
    if (c.lateUpdateSlot_ >= 0) {
        lateUpdaters_[c.lateUpdateSlot_] = {};
        c.lateUpdateSlot_ = -1;
        ++lateUpdateHoles_;
    }
    if (c.startQueued_) {
        pendingStart_[c.startSlot_] = nullptr;  // the queue only grows until RunStarts clears it
        c.startQueued_ = false;
    }
}

void ComponentLifecycle::RunStarts() {
    // Components enabled by a Start are started in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->activeAndEnabled_) continue;
        c->started_ = true;
        c->RefreshTicking();
        c->Start();
    }
    pendingStart_.clear();
}

template <void (Component::*Hook)()>
void ComponentLifecycle::Walk(const std::vector<Walked>& list) {
    // Components made at different times lie apart: ask for each one's first bytes (vtable
    // pointer, flags) and its object's transform some entries ahead.
    // Indexed afresh on every step: a hook may add components, which may move the list; the
    // length only grows during the walk.
    constexpr size_t Ahead = 8;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + Ahead < n) {
            __builtin_prefetch(list[i + Ahead].component);
            __builtin_prefetch(list[i + Ahead].transform);
        }
        Component* c = list[i].component;
        if (c && c->ticking_) (c->*Hook)();
    }
}

void ComponentLifecycle::RunUpdates() { Walk<&Component::Update>(updaters_); }

void ComponentLifecycle::RunLateUpdates() { Walk<&Component::LateUpdate>(lateUpdaters_); }

void ComponentLifecycle::CompactList(std::vector<Walked>& list, bool late) {
    size_t out = 0;
    for (const Walked& w : list) {
        if (!w.component) continue;
        (late ? w.component->lateUpdateSlot_ : w.component->updateSlot_) = static_cast<int32_t>(out);
        list[out++] = w;
    }
    list.resize(out);
}

void ComponentLifecycle::Compact() {
    // A hole costs the walks one test; closing holes rewrites the slot of every component behind
    // the first one, memory that is not read otherwise. So a list is closed up only once a
    // quarter of it is holes, not after every frame that destroyed something.
    if (updateHoles_ * 4 > updaters_.size()) {
        CompactList(updaters_, false);
        updateHoles_ = 0;
    }
    if (lateUpdateHoles_ * 4 > lateUpdaters_.size()) {
        CompactList(lateUpdaters_, true);
        lateUpdateHoles_ = 0;
    }
}

}  // namespace deckstar
