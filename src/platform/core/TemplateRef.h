#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace deckstar {

class GameObject;

// A template by path ("PlayerShips/BaseShip"), as a content field. Get() loads the template
// through Resources on first use.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}
    TemplateRef(std::string path, const GameObject* resolved);

    const std::string& Path() const { return path_; }
    const GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const TemplateRef& o) const { return path_ == o.path_; }

private:
    std::string path_;
    mutable Ref<GameObject> cached_;
};

}  // namespace deckstar
