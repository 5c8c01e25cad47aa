// Files of the working directory: name mapping, refusal of escapes, listing and writing.
#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/headless/fakes.h"

namespace vantro::platform {
namespace {

namespace fs = std::filesystem;

// Each test starts from a small tree that SetUp builds in a temporary working directory with plain
// filesystem calls, then hands DOS-style names to files_ and compares the outcome with the host's
// own view of the disk. The working directory acts as the root: names are resolved inside it, and
// a name that would leave it resolves to an empty path, on which the operations fail. Listing
// depends on the wildcard matcher, which also has a table of its own. The last tests follow a
// write through its temporary file, the clean-up of leftovers, and the append, replace and remove
// calls.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(t_.dir / "MAPS");
    fs::create_directories(t_.dir / "BAKS" / "OLD");
    fs::create_directories(t_.dir / "HSTS");
    Touch("MAPS/USA.MAP", "usa");
    Touch("CFIG65D.VNT", "config");
    // The mixed case, the missing extension and the .LOG file give the listing tests something to
    // tell apart.
    for (const char* name : {"BAKS/B1.BK", "BAKS/a2.bk", "BAKS/NOEXT", "HSTS/TK0101.HST",
                             "HSTS/tk0102.hst", "HSTS/WX0101.HST", "HSTS/TK0103.LOG"})
      Touch(name, "x");
  }
  // Writes behind the back of Files. The folder must exist already, since ofstream creates none
  // and a failed open goes unnoticed here. The temporary stream closes within the statement, so
  // the content is on disk on return.
  void Touch(const std::string& relative, const std::string& content) {
    std::ofstream(t_.dir / relative, std::ios::binary) << content;
  }
  TestPlatform t_;
  // Must stay below t_: members are initialised in declaration order, and this one refers into t_.
  Files& files_ = t_.files;
};

TEST_F(FilesTest, NamesMapIntoTheWorkingDirectoryFindingExistingOnesIgnoringCase) {
  struct Case {
    const char* dos_name;
    const char* host;  // relative to the working directory
  } cases[] = {
      {"\\CFIG65D.VNT", "CFIG65D.VNT"},
      {"cfig65d.vnt", "CFIG65D.VNT"},
      {"maps\\usa.map", "MAPS/USA.MAP"},
      {"/Maps/Usa.Map", "MAPS/USA.MAP"},
      {"MAPS\\NEW.MAP", "MAPS/NEW.MAP"},
      {"new\\deeper\\x.txt", "new/deeper/x.txt"},
      {"MAPS\\.\\USA.MAP", "MAPS/USA.MAP"},
      {"BAKS\\\\B1.BK", "BAKS/B1.BK"},
      {"\\CFIG65D.", "CFIG65D"},
      {"maps \\usa.map ", "MAPS/USA.MAP"},
  };
  for (const Case& c : cases) EXPECT_EQ(files_.Resolve(c.dos_name), t_.dir / c.host) << c.dos_name;
  EXPECT_TRUE(files_.Exists("maps\\USA.map"));
  EXPECT_FALSE(files_.Exists("MAPS\\NONE.MAP"));
  EXPECT_EQ(files_.ReadAll("Maps\\usa.MAP"), "usa");
}

TEST_F(FilesTest, NamesThatWouldLeaveTheWorkingDirectoryAreRefused) {
  for (const char* name :
       {"..\\outside.txt", "MAPS\\..\\..\\outside.txt", "../outside.txt", "..", "C:\\AUTOEXEC.BAT",
        "C:CONFIG.SYS", "\\\\server\\share\\x", "//host/x", "", "\\", "MAPS\\...\\X"}) {
    EXPECT_TRUE(files_.Resolve(name).empty()) << name;
  }
  // The length of 8 counts the zero byte and the b behind it. Passed as a plain C string, the name
  // would end at "MAPS\a" and lose what is tested.
  EXPECT_TRUE(files_.Resolve(std::string_view("MAPS\\a\0b", 8)).empty());
  // Operations on a refused name fail and create nothing beside the working directory.
  EXPECT_FALSE(files_.WriteAtomic("..\\escaped.txt", "no"));
  EXPECT_FALSE(files_.Append("..\\escaped.txt", "no"));
  EXPECT_FALSE(files_.MakeDir("..\\escaped"));
  // Here only the target is refused. The source must survive, which the last check of this test
  // confirms.
  EXPECT_FALSE(files_.Replace("CFIG65D.VNT", "..\\escaped.txt"));
  // This name climbs out and comes straight back to an existing file. It is refused all the same:
  // going up counts, not where the path ends.
  EXPECT_FALSE(files_.Remove("..\\" + t_.dir.filename().string() + "\\CFIG65D.VNT"));
  EXPECT_FALSE(files_.ReadAll("..\\..\\etc\\passwd"));
  EXPECT_FALSE(fs::exists(t_.dir.parent_path() / "escaped.txt"));
  EXPECT_FALSE(fs::exists(t_.dir.parent_path() / "escaped"));
  EXPECT_TRUE(fs::exists(t_.dir / "CFIG65D.VNT"));
}

TEST_F(FilesTest, ListingMatchesDosWildcardsAndSkipsFolders) {
  using Names = std::vector<std::string>;
  // The order is by byte value, so capitals come before small letters and NOEXT precedes a2.bk.
  // The folder OLD is left out, and "*.*" takes a name without a dot.
  EXPECT_EQ(files_.List("BAKS\\*.*"), (Names{"B1.BK", "NOEXT", "a2.bk"}));
  EXPECT_EQ(files_.List("baks\\*.bk"), (Names{"B1.BK", "a2.bk"}));
  EXPECT_EQ(files_.List("HSTS\\TK*.HST"), (Names{"TK0101.HST", "tk0102.hst"}));
  EXPECT_EQ(files_.List("HSTS\\??0101.HST"), (Names{"TK0101.HST", "WX0101.HST"}));
  EXPECT_EQ(files_.List("\\*.VNT"), (Names{"CFIG65D.VNT"}));
  // A missing folder and a refused one both give an empty list, so a caller can't tell them from a
  // folder without matches.
  EXPECT_EQ(files_.List("NOWHERE\\*.*"), Names{});
  EXPECT_EQ(files_.List("..\\*.*"), Names{});
}

// A star may take nothing, as in TK.HST, while a question mark takes exactly one character. The
// pattern must use up the whole name: "A*B*C" fails on AxxCxxB because no C follows the B.
// "NAME.*" also fits a bare NAME.
TEST(WildcardMatchTest, DosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "ANY.TXT", true},
      {"*.*", "NOEXT", true},
      {"*.BK", "x.bk", true},
      {"*.BK", "x.bak", false},
      {"TK*.HST", "TK1.HST", true},
      {"TK*.HST", "TK.HST", true},
      {"TK*.HST", "XTK1.HST", false},
      {"?.MAP", "A.MAP", true},
      {"?.MAP", "AB.MAP", false},
      {"A*B*C", "AxxBxxC", true},
      {"A*B*C", "AxxCxxB", false},
      {"NAME.*", "NAME", true},
      {"*", "", true},
      {"", "", true},
      {"", "A", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FilesTest, AtomicWriteReplacesTheExistingFileAndLeavesNoTemporaries) {
  // The text has 13 bytes (3 + 1 + 6 + 2 + 1), and the length of 14 takes in the literal's closing
  // zero too. Zero bytes, line ends and 0xFF must all come back unchanged.
  std::string content("new\0config\r\n\xff", 14);
  ASSERT_TRUE(files_.WriteAtomic("cfig65d.vnt", content));
  // The existing upper-case file was replaced, not joined by a second one.
  EXPECT_EQ(files_.ReadAll("CFIG65D.VNT"), content);
  int entries = 0;
  // The iterator does not descend into folders, so a forgotten temporary beside the configuration
  // would show up as a fifth entry.
  for (const auto& entry : fs::directory_iterator(t_.dir)) {
    ++entries;
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  EXPECT_EQ(entries, 4);  // CFIG65D.VNT and the three folders
  EXPECT_FALSE(files_.WriteAtomic("NOFOLDER\\X.TXT", "x"));
}

// A write killed before its rename leaves a temporary file behind: it is never listed, and
// the next start removes it once it is old enough not to be another run's write in progress.
TEST_F(FilesTest, LeftOverTemporariesAreNeverListedAndCleanedAtStart) {
  // The shape is a dot, the target's name, another dot and six letters or digits. One lies in the
  // working directory itself and three in its folders, so the clean-up has to look in both.
  const std::vector<std::string> ours = {".CFIG65D.VNT.0yHATd", "BAKS/.BK201223.BK.HSmINM",
                                         "HSTS/.TK201223.HST.a1B2c3", "LOGS/.BL201223.LOG.Zz9Yy8"};
  fs::create_directories(t_.dir / "LOGS");
  for (const std::string& name : ours) Touch(name, "half");
  // Not ours: other dot files, and names that only look alike.
  const std::vector<std::string> others = {"BAKS/.keep", "BAKS/.BK1.BK.short", ".profile",
                                           "BAKS/BK201223.BK"};
  for (const std::string& name : others) Touch(name, "keep");
  // Dot files are listed as long as they lack the temporary shape: ".BK1.BK.short" ends in five
  // characters, not six.
  EXPECT_EQ(files_.List("BAKS\\*.*"), (std::vector<std::string>{".BK1.BK.short", ".keep", "B1.BK",
                                                               "BK201223.BK", "NOEXT", "a2.bk"}));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string& name : ours) fs::last_write_time(t_.dir / name, old);
  // One written a moment ago may belong to another run still writing it.
  Touch("BAKS/.BACKUP.BK.nowNow", "busy");

  EXPECT_EQ(files_.RemoveStaleTemporaries(), 4);
  for (const std::string& name : ours) EXPECT_FALSE(fs::exists(t_.dir / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(t_.dir / name)) << name;
  EXPECT_TRUE(fs::exists(t_.dir / "BAKS/.BACKUP.BK.nowNow"));
}

TEST_F(FilesTest, AppendReplaceRemoveAndMakeDir) {
  ASSERT_TRUE(files_.Append("LOG.TXT", "one\r\n"));
  ASSERT_TRUE(files_.Append("log.txt", "two\r\n"));
  EXPECT_EQ(files_.ReadAll("LOG.TXT"), "one\r\ntwo\r\n");

  // The source comes first and the target second. The target exists here and is overwritten, and
  // the source is gone afterwards.
  ASSERT_TRUE(files_.Replace("log.txt", "cfig65d.vnt"));
  EXPECT_EQ(files_.ReadAll("CFIG65D.VNT"), "one\r\ntwo\r\n");
  EXPECT_FALSE(files_.Exists("LOG.TXT"));
  EXPECT_FALSE(files_.Replace("LOG.TXT", "OTHER.TXT"));

  EXPECT_TRUE(files_.Remove("Cfig65d.Vnt"));
  EXPECT_FALSE(files_.Remove("CFIG65D.VNT"));
  EXPECT_FALSE(files_.ReadAll("CFIG65D.VNT"));

  EXPECT_TRUE(files_.MakeDir("TRACKS"));
  EXPECT_TRUE(fs::is_directory(t_.dir / "TRACKS"));
  EXPECT_FALSE(files_.MakeDir("tracks"));  // already there
  EXPECT_FALSE(files_.ReadAll("TRACKS"));  // a folder is not a file
}

}  // namespace
}  // namespace vantro::platform
