/*
 * Keeps log entries, per-level counts and the echo switch in one shared state behind a single
 * mutex. Info, Warning and Error all go through Write, and the reading methods take the same lock.
 * The mutex is not recursive, so code holding it must not call another locking Log method.
 */
#include "platform/util/Log.h"

#include <array>
#include <cstdio>
#include <deque>
#include <mutex>

namespace deckstar {

namespace {

struct LogState {
    std::mutex Mutex;
    std::deque<LogEntry> Entries;
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array.
    std::array<std::size_t, 3> Counts{};
    bool Echo = true;
};

LogState& State() {
    // Never destroyed: objects logging from their destructors at exit must still find it.
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

void Log::Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
void Log::Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
void Log::Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    // Echoing under the lock keeps stderr in the same order as the kept entries.
    if (s.Echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    s.Counts[static_cast<std::size_t>(level)]++;
    s.Entries.push_back({level, std::move(text)});
    // Only the text is dropped: after 10001 Info entries, 10000 are kept but Count still says
    // 10001.
    if (s.Entries.size() > MaxKeptEntries) s.Entries.pop_front();
}

std::vector<LogEntry> Log::Entries() {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    // Copied under the lock, so the caller can walk the result while other threads keep logging.
    return {s.Entries.begin(), s.Entries.end()};
}

std::size_t Log::Count(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    return s.Counts[static_cast<std::size_t>(level)];
}

bool Log::Contains(std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    for (const LogEntry& e : s.Entries)
        if (e.Text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    for (const LogEntry& e : s.Entries)
        if (e.Level == level && e.Text.find(text) != std::string::npos) return true;
    return false;
}

// Resets entries and counts together but leaves the echo setting alone.
void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    s.Entries.clear();
    s.Counts = {};
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    s.Echo = echo;
}

bool Log::Echo() {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    return s.Echo;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

}  // namespace deckstar
