/*
 * Checks that a data folder has one lock holder at a time, while a different folder can be locked
 * independently.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/storage/DataFolderLock.h"

namespace {
namespace fs = std::filesystem;

TEST(DataFolderLockTest, ASecondHolderIsRefusedAndToldWhoHoldsItUntilTheFirstLetsGo) {
    fs::path dir = fs::temp_directory_path() / ("folder-lock-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        auto first = std::make_unique<engine::DataFolderLock>(dir / "data");
        ASSERT_TRUE(first->held()) << first->failure();

        engine::DataFolderLock second(dir / "data");
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.heldElsewhere());
        // Both locks live in this process, so the holder reported is the test's own pid.
        EXPECT_EQ(second.holder(), static_cast<long>(getpid()));

        engine::DataFolderLock otherFolder(dir / "other");
        EXPECT_TRUE(otherFolder.held());

        // The refused second lock is still alive here and must not block the third.
        first.reset();
        engine::DataFolderLock third(dir / "data");
        EXPECT_TRUE(third.held());
    }
    fs::remove_all(dir);
}

}  // namespace
