#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// The identifier of a card or ship: the name of its template object, which is what the service
// stores. An unresolved template is named by the last part of its path (its file name).
inline std::string ItemId(const TemplateRef& item) {
    if (const GameObject* object = item.Get()) return object->Name();
    const std::string& path = item.Path();
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace deckstar
