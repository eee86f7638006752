#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace deckstar {

class CurlTransport;

// Posts analytics event lines to an HTTP endpoint, in batches: a POST whose body is a JSON
// array of the event objects. Used only by the events log's worker thread, so a slow or absent
// endpoint never holds up the frame loop. Lines the endpoint has not taken are kept (at most
// MaxKept, the oldest dropped) and tried again after a wait that doubles from one second to a
// minute. A failure is logged once, until a post succeeds again; the events file has every line
// either way.
class AnalyticsUploader {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t MaxBatch = 500;
    static constexpr size_t MaxKept = 5000;

    AnalyticsUploader(std::string endpoint, double timeoutSeconds);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Add(const std::deque<std::string>& lines);
    // Posts the kept lines, batch by batch, unless a failed post asked to wait; stops at a failure.
    void PostDue();
    // At the end: one more try when the endpoint did not fail last; what is left is dropped.
    void PostFinal();

    // When PostDue has something to do (Clock::time_point::max() when nothing is kept).
    Clock::time_point NextAttempt() const;
    size_t Kept() const { return kept_.size(); }
    // The endpoint as logged: without user, password or query.
    const std::string& Shown() const { return shown_; }

private:
    bool PostBatch();

    std::string endpoint_;
    std::string shown_;
    std::unique_ptr<CurlTransport> transport_;
    std::deque<std::string> kept_;
    Clock::time_point retryAt_{};
    std::chrono::milliseconds wait_{0};
    bool failing_ = false;       // the last post failed (logged once)
    bool droppedLogged_ = false;
    size_t dropped_ = 0;
};

}  // namespace deckstar
