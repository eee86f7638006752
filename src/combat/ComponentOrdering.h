#pragma once

namespace deckstar {

class Component;

// Orders components by a distance of their objects' world positions: Compare returns -1, 0 or +1
// for nearer, as near, farther; the call operator is the "nearer" test for the standard sorts.
class ComponentOrdering {
public:
    virtual ~ComponentOrdering() = default;

    virtual float Distance(const Component& component) const = 0;

    int Compare(const Component& a, const Component& b) const;
    bool operator()(const Component* a, const Component* b) const { return Compare(*a, *b) < 0; }
};

}  // namespace deckstar
