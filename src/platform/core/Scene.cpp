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
        o->children_.clear();
        o->transform_->parent_ = nullptr;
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
        for (Transform* child : subtree[i]->children_) subtree.push_back(child->GetGameObject());
    for (GameObject* o : subtree) target.Adopt(Release(o));
}

void Scene::TransferRoot(GameObject* object, Scene& target, bool refreshActivation) {
    RemoveRoot(object);
    MoveSubtree(object, target);
    target.InsertRoot(object);
    if (refreshActivation) object->RefreshActivation();
}

void Scene::DeleteSubtree(GameObject* object) { DeleteSubtrees({object}); }

void Scene::UnlinkChildren(Transform& parent, const std::pair<Transform*, GameObject*>* tops, size_t count,
                           const AddressFilter& filter) {
    std::vector<Transform*>& list = parent.gameObject_->children_;
    GameObject& owner = *parent.gameObject_;
    // A long list keeps the order its children came in, so the tops' positions are known without
    // reading it; it is renumbered (one pass over its children) once most ordinals are spent.
    if (owner.childOrder_ && owner.childOrder_->Ordinals() > 4 * list.size() + LongChildList) owner.childOrder_.reset();
    if (!owner.childOrder_ && list.size() >= LongChildList) {
        owner.childOrder_ = std::make_unique<ChildOrder>(list.size());
        for (size_t i = 0; i < list.size(); ++i) list[i]->gameObject_->childOrdinal_ = static_cast<uint32_t>(i);
    }
    if (ChildOrder* order = owner.childOrder_.get()) {
        std::vector<size_t> positions;
        positions.reserve(count);
        for (size_t k = 0; k < count; ++k) {
            const GameObject* top = tops[k].second;
            size_t at = order->PositionOf(top->childOrdinal_);
            if (at >= list.size() || list[at] != top->transform_.get()) break;  // out of step: see below
            positions.push_back(at);
        }
        if (positions.size() == count) {
            for (size_t k = 0; k < count; ++k) order->Remove(tops[k].second->childOrdinal_);
            std::sort(positions.begin(), positions.end());
            // Close up over the removed entries, moving each run between two of them once.
            size_t out = positions[0];
            for (size_t k = 0; k < count; ++k) {
                const size_t from = positions[k] + 1;
                const size_t to = k + 1 < count ? positions[k + 1] : list.size();
                std::copy(list.begin() + static_cast<long>(from), list.begin() + static_cast<long>(to),
                          list.begin() + static_cast<long>(out));
                out += to - from;
            }
            list.resize(out);
            return;
        }
        owner.childOrder_.reset();  // never expected; the list is closed up by looking instead
    }
    std::erase_if(list, [&filter](const Transform* child) {
        return filter.MayContain(child) && child->gameObject_->unlinking_;
    });
}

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
        filter.Add(top->transform_.get());
    }
    auto isTop = [&filter](const GameObject* go) { return filter.MayContain(go) && go->unlinking_; };
    // Each parent's list is closed up once, over all of its tops.
    std::vector<std::pair<Transform*, GameObject*>> underParents;
    bool anyRoot = false;
    for (GameObject* top : tops) {
        if (Transform* parent = top->transform_->parent_) underParents.emplace_back(parent, top);
        else anyRoot = true;
    }
    std::sort(underParents.begin(), underParents.end(),
              [](const auto& a, const auto& b) { return std::less<Transform*>()(a.first, b.first); });
    for (size_t i = 0; i < underParents.size();) {
        size_t end = i + 1;
        while (end < underParents.size() && underParents[end].first == underParents[i].first) ++end;
        UnlinkChildren(*underParents[i].first, underParents.data() + i, end - i, filter);
        i = end;
    }
    if (anyRoot) std::erase_if(roots_, isTop);

    std::vector<GameObject*> all(tops.begin(), tops.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* child : all[i]->children_) all.push_back(child->GetGameObject());
    for (GameObject* o : all) {
        o->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    for (GameObject* o : all) Release(o).reset();
}

}  // namespace deckstar
