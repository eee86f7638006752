/*
 * Gathers event lines in a queue and posts them from its front as JSON arrays, one blocking
 * request at a time. Add fills the queue, PostDue empties it batch by batch while NextAttempt
 * allows, and PostBatch alone removes delivered lines and switches between the working and the
 * failing state. The queue, that state and the retry time are plain members without a lock, so one
 * thread has to make the calls.
 */
#include "profile/AnalyticsUploader.h"

#include <algorithm>
#include <future>

#include "platform/net/CurlTransport.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

constexpr std::chrono::milliseconds FirstWait{1000};
constexpr std::chrono::milliseconds LongestWait{60000};

// Keys sometimes ride in the address: the log shows scheme, host and path only.
std::string WithoutSecrets(const std::string& endpoint) {
    // The query goes first, so an '@' or '/' inside it cannot mislead the searches below:
    // "u:p@host/in?k=1" ends as "host/in". An '@' after the first slash belongs to the path and
    // stays.
    std::string shown = endpoint.substr(0, endpoint.find_first_of("?#"));
    size_t scheme = shown.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t at = shown.find('@', hostStart);
    size_t slash = shown.find('/', hostStart);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(std::string endpoint, double timeoutSeconds)
    : endpoint_(std::move(endpoint)),
      shown_(WithoutSecrets(endpoint_)),
      transport_(std::make_unique<CurlTransport>(endpoint_, timeoutSeconds, 1)) {}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Add(const std::deque<std::string>& lines) {
    kept_.insert(kept_.end(), lines.begin(), lines.end());
    if (kept_.size() <= MaxKept) return;
    // With 4900 lines kept and 300 added, the 200 at the front go.
    size_t over = kept_.size() - MaxKept;
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<long>(over));
    dropped_ += over;
    if (!droppedLogged_) {
        droppedLogged_ = true;
        Log::Warning("Analytics endpoint " + shown_ + " is behind: the oldest events are no longer kept for it "
                     "(they are still in the events file)");
    }
}

AnalyticsUploader::Clock::time_point AnalyticsUploader::NextAttempt() const {
    // The two extremes make the comparison in PostDue come out as "not at all" and "at once".
    if (kept_.empty()) return Clock::time_point::max();
    return failing_ ? retryAt_ : Clock::time_point::min();
}

void AnalyticsUploader::PostDue() {
    while (!kept_.empty() && Clock::now() >= NextAttempt())
        if (!PostBatch()) return;
}

void AnalyticsUploader::PostFinal() {
    if (!failing_) PostDue();
    if (!kept_.empty())
        Log::Info("Analytics: " + std::to_string(kept_.size()) + " events not posted to " + shown_ +
                  " (they are in the events file)");
    kept_.clear();
}

bool AnalyticsUploader::PostBatch() {
    const size_t count = std::min(kept_.size(), MaxBatch);
    ServiceCall call;
    call.Body = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i) call.Body += ',';
        call.Body += kept_[i];
    }
    call.Body += ']';
    std::promise<ServiceReply> answered;
    std::future<ServiceReply> answer = answered.get_future();
    transport_->Send(std::move(call), [&answered](ServiceReply reply) { answered.set_value(std::move(reply)); });
    // Waiting here keeps the local promise alive until the callback has set it, which is why the
    // lambda may hold it by reference.
    ServiceReply reply = answer.get();
    const bool taken = reply.Reached && reply.HttpCode >= 200 && reply.HttpCode < 300;
    if (taken) {
        kept_.erase(kept_.begin(), kept_.begin() + static_cast<long>(count));
        if (failing_) Log::Info("Analytics events are posted to " + shown_ + " again");
        failing_ = false;
        droppedLogged_ = false;
        wait_ = std::chrono::milliseconds(0);
        return true;
    }
    if (!failing_)
        Log::Warning("Analytics events could not be posted to " + shown_ + ": " +
                     (reply.Reached ? "HTTP " + std::to_string(reply.HttpCode) : reply.TransportMessage) +
                     "; kept and tried again later");
    failing_ = true;
    // The waits run 1, 2, 4, 8, 16 and 32 seconds, then stay at 60.
    wait_ = wait_.count() == 0 ? FirstWait : std::min(wait_ * 2, LongestWait);
    retryAt_ = Clock::now() + wait_;
    return false;
}

}  // namespace deckstar
