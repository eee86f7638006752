#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace deckstar {

// Calls posted from any thread, run on the main thread in the frame step, in posting order.
// Calls posted while the queue drains run in the next frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> call);
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> draining_;
};

}  // namespace deckstar
