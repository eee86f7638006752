#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "profile/AnalyticsUploader.h"

namespace deckstar {

// The game's analytics events service: one JSON object per line in a file of the data folder
// ({"time", "run", "event", "params"}). Send only queues the line; a worker thread writes it,
// so the frame loop never waits for the disk. The file is capped: once it holds more than
// MaxLines plus a quarter, it is rewritten with the newest MaxLines (the oldest are dropped).
// With an uploader, the same worker also posts the written lines to an HTTP endpoint.
class AnalyticsEventLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr size_t DefaultMaxLines = 20000;

    AnalyticsEventLog(std::string path, size_t maxLines = DefaultMaxLines,
                      std::unique_ptr<AnalyticsUploader> uploader = nullptr);
    // Writes what is queued, gives the uploader its last try, then stops the worker.
    ~AnalyticsEventLog();
    AnalyticsEventLog(const AnalyticsEventLog&) = delete;
    AnalyticsEventLog& operator=(const AnalyticsEventLog&) = delete;

    void Send(const std::string& event, nlohmann::ordered_json params);
    // Called on the sending thread with each line as it is queued (the simulator prints them).
    std::function<void(const std::string& line)> Observer;
    // Blocks until every event sent so far is in the file.
    void Flush();

    const std::string& Path() const { return path_; }
    const std::string& RunId() const { return runId_; }

private:
    void Run();
    void Write(const std::deque<std::string>& lines);
    void Trim();

    std::string path_;
    size_t maxLines_;
    std::unique_ptr<AnalyticsUploader> uploader_;  // used by the worker only
    std::string runId_;
    size_t linesInFile_ = 0;
    bool counted_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::deque<std::string> queue_;
    size_t busy_ = 0;  // lines taken by the worker and not yet written
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace deckstar
