// A folder followed wherever it goes while the program runs: renamed, moved
// to another folder, removed and made again, or not there at first.
#include "base/held_folder.h"
#include "support/test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(HeldFolderTest, FollowsItsFolderWhereverItIsMovedOrMadeAgain)
{
    const test::TempFolder root;
    // The second place differs in both parent and name, so one rename tests a move and a new name
    // together.
    const std::string station = root.file("station"), moved = root.file("ailleurs/station 2");
    std::filesystem::create_directories(station);
    std::filesystem::create_directories(root.file("ailleurs"));
    HeldFolder folder(station + '/');
    EXPECT_EQ(folder.path(), station + '/');

    std::filesystem::rename(station, moved);
    EXPECT_EQ(folder.path(), moved + '/') << "moved while held";

    std::filesystem::remove(moved);
    EXPECT_EQ(folder.path(), moved + '/') << "removed: the last place known";
    // The path is the same as before, so a merely remembered text would pass the next check as
    // well. The rename after it tells the two apart: a new folder now stands here and must be the
    // one followed.
    std::filesystem::create_directories(moved);
    EXPECT_EQ(folder.path(), moved + '/');
    std::filesystem::rename(moved, station);
    EXPECT_EQ(folder.path(), station + '/') << "the folder made again in its place is the one followed";
}

TEST(HeldFolderTest, AFolderNotThereAtFirstIsFollowedOnceItIs)
{
    const test::TempFolder root;
    // Nothing exists at this path yet, so there is no folder to hold and the path comes back as it
    // was given.
    HeldFolder folder(root.file("station/"));
    EXPECT_EQ(folder.path(), root.file("station/"));
    std::filesystem::create_directories(root.file("station"));
    EXPECT_EQ(folder.path(), root.file("station/"));
    std::filesystem::rename(root.file("station"), root.file("moved"));
    EXPECT_EQ(folder.path(), root.file("moved/"));
}

}  // namespace
}  // namespace ventorel
