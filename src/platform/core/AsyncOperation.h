#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace deckstar {

// Progress of a background scene load: 0 while the file is read, 0.9 once it is parsed,
// 1 and done when the scene is active (or when the load failed; Error() then says why).
class AsyncOperation {
public:
    bool IsDone() const { return done_.load(); }
    float Progress() const { return progress_.load(); }
    bool Failed() const;
    std::string Error() const;

    // Engine-internal.
    void SetProgress(float progress) { progress_.store(progress); }
    void Finish(std::string error = {});

private:
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0.0f};
    mutable std::mutex mutex_;
    std::string error_;
};

}  // namespace deckstar
