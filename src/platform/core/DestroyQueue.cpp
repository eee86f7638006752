#include "platform/core/DestroyQueue.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace deckstar {

void DestroyQueue::Request(GameObject* object, double delaySeconds, double now) {
    if (!object || object->destroyRequested_) return;
    if (delaySeconds > 0.0) {
        delayed_.push_back({Ref<GameObject>(object), now + delaySeconds});
        return;
    }
    object->destroyRequested_ = true;
    objects_.push_back(object);
}

void DestroyQueue::Request(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    components_.push_back(component);
}

void DestroyQueue::Release(Engine& engine, Component& c) {
    // Both walk every pending entry: skipped for the many components that never scheduled.
    if (c.scheduledRoutine_) engine.Routines().StopAll(&c);
    if (c.scheduledInvoke_) engine.Invokes().Cancel(&c);
    engine.Lifecycle().Forget(c);
}

void DestroyQueue::Flush(Engine& engine, double now) {
    if (!delayed_.empty()) {
        // Move the due ones out first: Request may append to delayed_ (it does not for delay 0).
        for (size_t i = 0; i < delayed_.size();) {
            if (delayed_[i].Due <= now) {
                GameObject* target = delayed_[i].Target.Get();
                delayed_.erase(delayed_.begin() + static_cast<long>(i));
                Request(target, 0.0, now);
            } else {
                ++i;
            }
        }
    }
    ComponentLifecycle& lifecycle = engine.Lifecycle();
    while (!Empty()) {
        batchObjects_.clear();
        batchComponents_.clear();
        batchObjects_.swap(objects_);
        batchComponents_.swap(components_);

        // Gather every object of the destroyed subtrees once, parents before children.
        dying_.clear();
        for (GameObject* root : batchObjects_) {
            size_t first = dying_.size();
            if (root->dying_) continue;
            root->dying_ = true;
            dying_.push_back(root);
            for (size_t i = first; i < dying_.size(); ++i)
                for (Transform* child : dying_[i]->children_) {
                    GameObject* go = child->GetGameObject();
                    if (!go->dying_) {
                        go->dying_ = true;
                        dying_.push_back(go);
                    }
                }
        }
        // Hooks first, while every object of the batch still exists. Index loops: hooks may
        // add components or request more destruction (handled by the next round).
        for (size_t i = 0; i < dying_.size(); ++i) {
            GameObject* go = dying_[i];
            for (size_t k = 0; k < go->components_.size(); ++k) lifecycle.Shutdown(*go->components_[k]);
        }
        for (Component* c : batchComponents_)
            if (!c->gameObject_->dying_) lifecycle.Shutdown(*c);

        // Then free: lone components, then each topmost dying object with its subtree.
        for (Component* c : batchComponents_) {
            GameObject* go = c->gameObject_;
            if (go->dying_) continue;
            Release(engine, *c);
            auto& list = go->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        // Topmost dying objects first (children of a deleted subtree must not be read after).
        std::erase_if(dying_, [](GameObject* go) {
            Transform* parent = go->transform_->Parent();
            return parent && parent->GetGameObject()->dying_;
        });
        std::vector<GameObject*> subtree;
        for (GameObject* go : dying_) {
            // Walk the subtree afresh: a hook may have added children or components meanwhile.
            subtree.assign(1, go);
            for (size_t i = 0; i < subtree.size(); ++i)
                for (Transform* child : subtree[i]->children_) subtree.push_back(child->GetGameObject());
            for (GameObject* member : subtree)
                for (size_t k = 0; k < member->components_.size(); ++k) {
                    lifecycle.Shutdown(*member->components_[k]);
                    Release(engine, *member->components_[k]);
                }
        }
        // Freed per scene in one go: many objects leaving a long root or child list at once
        // (a volley of projectiles) would otherwise cost a list walk each.
        std::vector<std::pair<Scene*, std::vector<GameObject*>>> byScene;
        for (GameObject* go : dying_) {
            if (!go->scene_) continue;
            auto it = std::find_if(byScene.begin(), byScene.end(), [go](const auto& g) { return g.first == go->scene_; });
            if (it == byScene.end()) byScene.emplace_back(go->scene_, std::vector<GameObject*>{go});
            else it->second.push_back(go);
        }
        for (auto& [scene, tops] : byScene) scene->DeleteSubtrees(std::move(tops));
        dying_.clear();
    }
    lifecycle.Compact();
}

}  // namespace deckstar
