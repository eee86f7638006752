/*
 * Resolves a template path to its object on demand, trying the remembered reference before the
 * path.
 */
#include "platform/core/TemplateRef.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

namespace deckstar {

TemplateRef::TemplateRef(std::string path, const GameObject* resolved)
    : path_(std::move(path)), cached_(const_cast<GameObject*>(resolved)) {}

const GameObject* TemplateRef::Get() const {
    if (GameObject* go = cached_.Get()) return go;
    if (path_.empty()) return nullptr;
    const GameObject* loaded = Resources::LoadTemplate(path_);
    // A null result leaves nothing remembered, so the next call asks Resources again.
    cached_ = Ref<GameObject>(const_cast<GameObject*>(loaded));
    return loaded;
}

}  // namespace deckstar
