/*
 * Checks how FindUserManual looks for index.html from a program folder: in help/ beside it first,
 * otherwise under share/doc/rizazovoz/help in that folder's parent, and nowhere when neither holds
 * a file.
 */
#include "settings/user_manual.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace rizazovoz {
namespace {

TEST(UserManual, FoundBesideTheProgramFirstThenInTheDocumentationFolder) {
  TempFolder root;
  const std::filesystem::path bin = root.path() / "bin";
  const std::filesystem::path shared = root.path() / "share/doc/rizazovoz/help";
  std::filesystem::create_directories(bin);
  EXPECT_EQ(FindUserManual(bin), std::nullopt);

  std::filesystem::create_directories(shared);
  std::ofstream(shared / "index.html") << "<html></html>";
  // Only the shared copy exists, and it is reached from bin through bin's parent.
  EXPECT_EQ(FindUserManual(bin), (root.path() / "share/doc/rizazovoz/help/index.html"));

  std::filesystem::create_directories(bin / "help");
  std::ofstream(bin / "help/index.html") << "<html></html>";
  // With both copies present, the one beside the program wins.
  EXPECT_EQ(FindUserManual(bin), bin / "help/index.html");
}

TEST(UserManual, AFolderNamedLikeThePageIsNoManual) {
  TempFolder root;
  // A folder at the page's path does not count as the manual.
  std::filesystem::create_directories(root.path() / "help/index.html");
  EXPECT_EQ(FindUserManual(root.path()), std::nullopt);
}

}  // namespace
}  // namespace rizazovoz
