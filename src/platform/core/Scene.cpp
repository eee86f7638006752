#include "platform/core/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"

namespace deckstar {

Scene::Scene(std::string name, bool live, HandleTable& handles)
    : name_(std::move(name)), live_(live), handles_(handles) {}

Scene::~Scene() {
    // Children point at parents; drop the links first so no destructor follows a freed one.
    for (auto& o : objects_) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    objects_.clear();
}

GameObject* Scene::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    object->handles_ = &handles_;
    object->handle_ = handles_.Register(object.get());
    GameObject* raw = object.get();
    Adopt(std::move(object));
    roots_.push_back(raw);
    return raw;
}

void Scene::InsertRoot(GameObject* object, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
}

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    size_t i = object->sceneIndex_;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    out->scene_ = nullptr;
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

void Scene::MoveSubtree(GameObject* object, Scene& target) {
    if (&target == this) return;
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(child->GetGameObject());
    for (GameObject* o : subtree) target.Adopt(Release(o));
}

void Scene::TransferRoot(GameObject* object, Scene& target, bool refreshActivation) {
    RemoveRoot(object);
    MoveSubtree(object, target);
    target.InsertRoot(object);
    if (refreshActivation) object->RefreshActivation();
}

void Scene::DeleteSubtree(GameObject* object) { DeleteSubtrees({object}); }

void Scene::DeleteSubtrees(std::vector<GameObject*> tops) {
    // Marked rather than looked up: one flag read per list entry, and only for the entries the
    // filter of the tops' addresses cannot rule out (a long list, such as the hundreds of
    // projectiles under one parent, is then compacted without reading every entry's object).
    std::erase_if(tops, [](GameObject* go) { return std::exchange(go->unlinking_, true); });
    if (!unlinkFilter_) unlinkFilter_ = std::make_unique<AddressFilter>();
    AddressFilter& filter = *unlinkFilter_;
    filter.Clear();
    for (GameObject* top : tops) {
        filter.Add(top);
        filter.Add(&top->transform_);
    }
    auto isTop = [&filter](const GameObject* go) { return filter.MayContain(go) && go->unlinking_; };
    std::vector<Transform*> parents;
    bool anyRoot = false;
    for (GameObject* top : tops) {
        if (Transform* parent = top->transform_.parent_) parents.push_back(parent);
        else anyRoot = true;
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents)
        std::erase_if(parent->children_, [&filter](const Transform* child) {
            return filter.MayContain(child) && child->gameObject_->unlinking_;
        });
    if (anyRoot) std::erase_if(roots_, isTop);

    std::vector<GameObject*> all(tops.begin(), tops.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* child : all[i]->transform_.children_) all.push_back(child->GetGameObject());
    for (GameObject* o : all) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    for (GameObject* o : all) Release(o).reset();
}

}  // namespace deckstar
