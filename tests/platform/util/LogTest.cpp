/*
 * Checks that the log keeps entries with their level and text, drops the oldest beyond a limit,
 * and accepts writes from several threads. The log is shared static state, so the fixture clears
 * it before each test; otherwise counts would carry over.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/util/Log.h"

using namespace deckstar;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(LogTest, KeepsEntriesAndCountsByLevel) {
    Log::Info("started");
    Log::Warning("slow frame");
    Log::Error("Login failed: timeout");
    Log::Error("again");
    std::vector<LogEntry> entries = Log::Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Level, LogLevel::Info);
    EXPECT_EQ(entries[2].Text, "Login failed: timeout");
    EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Login failed"));
    EXPECT_FALSE(Log::Contains(LogLevel::Info, "Login failed"));
    Log::Clear();
    EXPECT_TRUE(Log::Entries().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(LogTest, KeepsOnlyTheNewestButCountsAll) {
    const std::size_t total = Log::MaxKeptEntries + 5;
    for (std::size_t i = 0; i < total; ++i) Log::Info(std::to_string(i));
    std::vector<LogEntry> entries = Log::Entries();
    ASSERT_EQ(entries.size(), Log::MaxKeptEntries);
    // The texts are the loop indices, so with 5 entries too many "0" to "4" are dropped and "5" is
    // the oldest kept.
    EXPECT_EQ(entries.front().Text, "5");
    EXPECT_EQ(Log::Count(LogLevel::Info), total);
}

TEST_F(LogTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] { for (int i = 0; i < 500; ++i) Log::Warning("w"); });
    for (auto& th : threads) th.join();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2000u);
    // 4 threads * 500 writes = 2000 entries, which also needs MaxKeptEntries to be at least 2000.
    EXPECT_EQ(Log::Entries().size(), 2000u);
}
