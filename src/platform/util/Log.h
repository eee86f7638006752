#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace deckstar {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level = LogLevel::Info;
    std::string Text;
};

// The game's log with three levels. Entries are kept in memory so tests can read what was
// written; each entry is also echoed to stderr unless echo is switched off. Safe to call
// from any thread (service threads log too).
class Log {
public:
    static void Info(std::string text);
    static void Warning(std::string text);
    static void Error(std::string text);
    static void Write(LogLevel level, std::string text);

    // A copy of the kept entries, oldest first.
    static std::vector<LogEntry> Entries();
    // Entries written at this level since the last Clear (including ones no longer kept).
    static std::size_t Count(LogLevel level);
    // True if a kept entry contains the text (at the given level, or at any level).
    static bool Contains(std::string_view text);
    static bool Contains(LogLevel level, std::string_view text);
    static void Clear();

    static void SetEcho(bool echo);
    static bool Echo();

    // Only the newest entries are kept so a long session does not grow without bound.
    static constexpr std::size_t MaxKeptEntries = 10000;

    static const char* LevelName(LogLevel level);
};

}  // namespace deckstar
