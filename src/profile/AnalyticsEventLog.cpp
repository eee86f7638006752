/*
 * Turns each event into one JSON line with a UTC time and a per-run id, and passes it through a
 * mutex-guarded queue to a worker thread, which appends it to the file and then gives it to the
 * uploader, if there is one. The queue, busy_ and stopping_ are shared and need the lock; the line
 * count belongs to the worker alone. Destruction sets the stop flag and joins the worker, which
 * leaves only once the queue is empty.
 */
#include "profile/AnalyticsEventLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/util/Log.h"
#include "profile/AnalyticsUploader.h"

namespace deckstar {

namespace {

std::string NewRunId() {
    std::random_device device;
    // 16 hex digits, 8 from each 32-bit draw, plus the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];  // room for any year the calendar can hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

AnalyticsEventLog::AnalyticsEventLog(std::string path, size_t maxLines, std::unique_ptr<AnalyticsUploader> uploader)
    : path_(std::move(path)), maxLines_(maxLines == 0 ? 1 : maxLines), uploader_(std::move(uploader)), runId_(NewRunId()) {
    // Started in the body, when every member is built, since Run uses them at once.
    worker_ = std::thread([this] { Run(); });
}

AnalyticsEventLog::~AnalyticsEventLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AnalyticsEventLog::Send(const std::string& event, nlohmann::ordered_json params) {
    nlohmann::ordered_json line{{"time", UtcNow()}, {"run", runId_}, {"event", event}, {"params", std::move(params)}};
    std::string text = line.dump();
    if (Observer) Observer(text);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(text));
    }
    wake_.notify_one();
}

void AnalyticsEventLog::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the worker may have swapped the lines out and still be writing
    // them, which busy_ shows.
    written_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void AnalyticsEventLog::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // With lines waiting for the endpoint, wake up for their next try as well.
        const auto retry = uploader_ ? uploader_->NextAttempt() : AnalyticsUploader::Clock::time_point::max();
        auto ready = [this] { return stopping_ || !queue_.empty(); };
        if (retry == AnalyticsUploader::Clock::time_point::max()) wake_.wait(lock, ready);
        else wake_.wait_until(lock, retry, ready);
        std::deque<std::string> lines;
        lines.swap(queue_);
        busy_ = lines.size();
        // Copied under the same lock as the swap, so a stop that arrives during this round gets a
        // further round, ending in PostFinal.
        const bool stopping = stopping_;
        lock.unlock();
        if (!lines.empty()) Write(lines);
        {
            std::lock_guard written(mutex_);
            busy_ = 0;
        }
        written_.notify_all();
        // Posting comes after the file, so Flush never waits for the network.
        if (uploader_) {
            uploader_->Add(lines);
            if (stopping) uploader_->PostFinal();
            else uploader_->PostDue();
        }
        lock.lock();
        if (stopping && queue_.empty()) return;
    }
}

void AnalyticsEventLog::Write(const std::deque<std::string>& lines) {
    // Lines left by earlier runs count towards the cap, so they are counted once, before the first
    // append.
    if (!counted_) {
        counted_ = true;
        std::ifstream existing(path_);
        std::string line;
        while (std::getline(existing, line)) ++linesInFile_;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    std::ofstream out(path_, std::ios::app);
    if (!out) {
        Log::Warning("Analytics events not written: cannot open " + path_);
        return;
    }
    for (const std::string& line : lines) out << line << '\n';
    out.close();
    linesInFile_ += lines.size();
    // With maxLines_ at 20000, trimming starts at 25001 lines and keeps 20000, so the costly
    // rewrite comes only about every 5000 lines.
    if (linesInFile_ > maxLines_ + maxLines_ / 4) Trim();
}

void AnalyticsEventLog::Trim() {
    std::deque<std::string> kept;
    {
        std::ifstream in(path_);
        std::string line;
        while (std::getline(in, line)) {
            kept.push_back(std::move(line));
            if (kept.size() > maxLines_) kept.pop_front();
        }
    }
    const std::string temporary = path_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : kept) out << line << '\n';
        if (!out) return;
    }
    std::error_code error;
    // Renaming replaces the old file in one step; if it fails, the count stays above the limit and
    // the next successful append trims again.
    std::filesystem::rename(temporary, path_, error);
    if (!error) linesInFile_ = kept.size();
}

}  // namespace deckstar
