// The command line and the first start of a working directory.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/headless/fakes.h"
#include "platform/options.h"

namespace vantro::platform {
namespace {

namespace fs = std::filesystem;

// Options are given both as two arguments and joined with "=", mixed in one call, so neither form
// may disturb the parsing of what follows it.
TEST(OptionsTest, EveryOptionInBothFormsAndTheProgramsOwnCommandLine) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"/ABC", "--dir", "/tmp/station", "--port", "COM1=/dev/ttyUSB0",
                            "--port=COM2=tcp:127.0.0.1:9000", "--headless", "--keys=run.keys",
                            "--screenshot", "end.png", "--text-dump", "end.txt", "--sound-log",
                            "tones.log", "--sound-wav=tones.wav", "--display", "cga", "extra"},
                           &o, &error))
      << error;
  // Arguments that are not options are joined with one space in their order, even when options
  // stand between them.
  EXPECT_EQ(o.command_line, "/ABC extra");
  EXPECT_EQ(o.dir, "/tmp/station");
  // A repeated --port adds to the list. In "--port=COM2=tcp:..." only the first "=" parts the
  // option from its value; the second belongs to the port spec.
  EXPECT_EQ(o.ports, (std::vector<std::string>{"COM1=/dev/ttyUSB0", "COM2=tcp:127.0.0.1:9000"}));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.keys, "run.keys");
  EXPECT_EQ(o.screenshot, "end.png");
  EXPECT_EQ(o.text_dump, "end.txt");
  EXPECT_EQ(o.sound_log, "tones.log");
  EXPECT_EQ(o.sound_wav, "tones.wav");
  EXPECT_TRUE(o.cga);
  EXPECT_FALSE(o.help);

  Options plain;
  ASSERT_TRUE(ParseOptions({}, &plain, &error));
  EXPECT_EQ(plain.command_line, "");
  // An omitted --dir leaves the field without a value, which can be told apart from a directory
  // that was given.
  EXPECT_FALSE(plain.dir);
  EXPECT_FALSE(plain.headless);
  EXPECT_FALSE(plain.cga);
}

TEST(OptionsTest, StationCapacityInBothForms) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--stations", "2000"}, &o, &error)) << error;
  EXPECT_EQ(o.stations, 2000);
  // Parsing into the same object replaces the 2000 from before; 78 is also the smallest number
  // accepted.
  ASSERT_TRUE(ParseOptions({"--stations=78"}, &o, &error)) << error;
  EXPECT_EQ(o.stations, 78);
  // Zero lies outside the accepted 78 to 20000, so it can stand for "not given".
  EXPECT_EQ(Options().stations, 0) << "unset: the ports file or the default decides";
}

// The help names every kind of port spec the program opens.
TEST(OptionsTest, HelpListsEveryPortSpec) {
  const std::string help = UsageText();
  for (const char* spec :
       {"exec:COMMAND", "tcp:HOST:PORT", "replay:FILE", "kiss-tcp:HOST[:PORT]", "agw:HOST[:PORT]",
        "kiss:DEVICE[@BAUD]", "aprs-is:HOST[:PORT]", "gpsd:[HOST[:PORT]]"}) {
    EXPECT_NE(help.find(spec), std::string::npos) << spec << "\n" << help;
  }
  EXPECT_NE(help.find("device path"), std::string::npos);
}

// Each row must fail with exactly this text, so rewording a message means changing it here too.
// The numbers 77 and 20001 lie one step outside the range at either end, "2k" shows that digits
// followed by other text are refused, and "--keys=" shows that an empty value counts as a missing
// one.
TEST(OptionsTest, MistakesAreExplained) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--dri", "x"}, "unknown option --dri"},
      {{"--dir"}, "--dir needs a value"},
      {{"--keys="}, "--keys needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--display", "vga"}, "--display takes cga or ega, not \"vga\""},
      {{"--stations", "77"}, "--stations takes a number of stations from 78 to 20000"},
      {{"--stations=20001"}, "--stations takes a number of stations from 78 to 20000"},
      {{"--stations", "2k"}, "--stations takes a number of stations from 78 to 20000"},
  };
  for (const Case& c : cases) {
    // Fresh objects for every row, so a message left by an earlier row cannot satisfy a later one.
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, &o, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Builds a small template with one file at the top and one in a subfolder, so that a copy which
// does not descend into folders is noticed.
class WorkingDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templ_ = t_.dir / "template";
    fs::create_directories(templ_ / "MAPS");
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before a test reads it.
    std::ofstream(templ_ / "MAPLIST.VNT") << "template list";
    std::ofstream(templ_ / "MAPS" / "USA.MAP") << "template map";
  }
  // A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
  // comparison with the expected text.
  std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TestPlatform t_;
  fs::path templ_;
};

TEST_F(WorkingDirTest, ANewDirectoryIsFilledFromTheTemplate) {
  // The parent "home" does not exist either, so the whole path has to be created.
  fs::path dir = t_.dir / "home" / "vantro";
  std::string error;
  ASSERT_TRUE(PrepareWorkingDir(dir, templ_, &error)) << error;
  EXPECT_EQ(Read(dir / "MAPLIST.VNT"), "template list");
  EXPECT_EQ(Read(dir / "MAPS" / "USA.MAP"), "template map");

  // A directory that exists but holds nothing is filled just like a new one.
  fs::path empty = t_.dir / "empty";
  fs::create_directories(empty);
  ASSERT_TRUE(PrepareWorkingDir(empty, templ_, &error)) << error;
  EXPECT_EQ(Read(empty / "MAPS" / "USA.MAP"), "template map");
}

// One file already there is enough to leave the directory alone: the call still succeeds, the
// user's list keeps its text, and the missing MAPS folder is not added from the template.
TEST_F(WorkingDirTest, AUsersDirectoryIsNeverOverwritten) {
  fs::path dir = t_.dir / "user";
  fs::create_directories(dir);
  std::ofstream(dir / "MAPLIST.VNT") << "my own list";
  std::string error;
  ASSERT_TRUE(PrepareWorkingDir(dir, templ_, &error)) << error;
  EXPECT_EQ(Read(dir / "MAPLIST.VNT"), "my own list");
  EXPECT_FALSE(fs::exists(dir / "MAPS"));
}

TEST(DataDirTest, FollowsXdgDataHomeThenHome) {
  // The values are copied into strings because the pointers from getenv may not outlive the setenv
  // calls below. The environment belongs to the whole process, so it is put back for later tests;
  // the checks use EXPECT so that a failure does not skip that.
  std::string old_xdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/srv/data/vantro"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/op", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/op/.local/share/vantro"));
  // An empty saved value means the variable was unset or empty before, and it is then removed, not
  // set to "".
  if (old_xdg.empty())
    ::unsetenv("XDG_DATA_HOME");
  else
    ::setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
  ::setenv("HOME", old_home.c_str(), 1);
}

// Where a new working directory's template comes from, for a program at a given place.  A
// source tree with its data/ and a build tree exist in every case: only the program that
// sits in that build tree takes them.
struct TemplateCase {
  const char* name;
  const char* executable;  // under the test folder
  const char* expected;    // under the test folder; empty: none found
};

class TemplateDirTest : public ::testing::TestWithParam<TemplateCase> {};

// Only folders are created, not the program file itself, so the search has to work from the path
// of the executable.
TEST_P(TemplateDirTest, FindsTheInstallationsDataAndNeverAStrayBuildTree) {
  TestPlatform t;
  for (const char* folder :
       {"src/data", "src/build", "usr/bin", "usr/share/vantro", "opt/vantro/bin",
        "opt/vantro/share/vantro", "prefix/share/vantro", "bare"})
    fs::create_directories(t.dir / folder);
  // In order: the build tree, the source data that goes with it, and the installed data folder.
  TemplatePlaces places{t.dir / "src/build", t.dir / "src/data", t.dir / "prefix/share/vantro"};
  const fs::path found = FindTemplateDir(t.dir / GetParam().executable, places);
  const std::string expected = GetParam().expected;
  // Joining an empty string to the test folder would give that folder with a trailing separator,
  // not an empty path, so "none found" is handled apart.
  EXPECT_EQ(found, expected.empty() ? fs::path() : t.dir / expected);
}

// "installed" and "moved_prefix" find share/vantro next to their own bin folder, although
// prefix/share/vantro exists as well, so the neighbour comes first. "elsewhere" has no such
// neighbour and falls back to the prefix.
INSTANTIATE_TEST_SUITE_P(
    Places, TemplateDirTest,
    ::testing::Values(TemplateCase{"built", "src/build/vantro", "src/data"},
                      TemplateCase{"installed", "usr/bin/vantro", "usr/share/vantro"},
                      TemplateCase{"elsewhere", "bare/vantro", "prefix/share/vantro"},
                      TemplateCase{"moved_prefix", "opt/vantro/bin/vantro",
                                   "opt/vantro/share/vantro"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateDirTest, ADataFolderBesideTheProgramWhenNothingIsInstalled) {
  TestPlatform t;
  fs::create_directories(t.dir / "opt" / "data");
  // With no places given, the folder "data" next to the program is the one left to find; the
  // second program has none, and the result is an empty path.
  EXPECT_EQ(FindTemplateDir(t.dir / "opt" / "vantro", TemplatePlaces{}), t.dir / "opt" / "data");
  EXPECT_EQ(FindTemplateDir(t.dir / "nowhere" / "vantro", TemplatePlaces{}), fs::path());
}

}  // namespace
}  // namespace vantro::platform
