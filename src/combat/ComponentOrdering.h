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

    // Keeps the nearest of the components offered, the first of equally near ones: what
    // std::min_element picks with this ordering, with each distance taken once and no list.
    template <class T>
    class Nearest {
    public:
        explicit Nearest(const ComponentOrdering& ordering) : ordering_(ordering) {}
        void Offer(T* candidate) {
            const float d = ordering_.Distance(*candidate);
            if (!best_ || d < bestDistance_) {
                best_ = candidate;
                bestDistance_ = d;
            }
        }
        T* Get() const { return best_; }

    private:
        const ComponentOrdering& ordering_;
        T* best_ = nullptr;
        float bestDistance_ = 0.0f;
    };
};

}  // namespace deckstar
