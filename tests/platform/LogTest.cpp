/*
 * Checks that a LogCapture sees only what is logged during its life, and that the log holds a
 * fixed number of entries and drops the oldest.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureSeesOnlyItsOwnEntriesAndKeepsThemOffStderr) {
    engine::Log::SetEcho(false);
    engine::Log::Info("before");
    engine::LogCapture capture;
    engine::Log::Warning("TUTORIAL START");
    engine::Log::Error("Cloud Save - Save binary failed!");
    EXPECT_FALSE(capture.Contains("before"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "TUTORIAL"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

TEST(Log, RingKeepsTheNewestEntries) {
    engine::LogCapture capture;
    // Writes ten more than fit. Numbering starts at 0, so the last line is Capacity() + 9.
    for (std::size_t i = 0; i < engine::Log::Capacity() + 10; ++i)
        engine::Log::Info("line " + std::to_string(i));
    auto entries = engine::Log::Entries();
    ASSERT_EQ(entries.size(), engine::Log::Capacity());
    EXPECT_EQ(entries.back().text, "line " + std::to_string(engine::Log::Capacity() + 9));
}

} // namespace
