#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace deckstar {

class TypeInfo;

// Component types by name, filled by DECKSTAR_REGISTER before main runs. Only registered
// types can be placed in content.
class TypeRegistry {
public:
    // Returns true so that registration can initialise a static; a second type of the same
    // name is refused.
    static bool Add(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace deckstar
