// A new station's first two starts: the set-up questions answered by key script, SETUP SAVE,
// and a second start that reads the saved file and asks nothing.
#include "app/startup.h"

#include "app/setup.h"
#include "fixture.h"
#include "persistence/config.h"

namespace vantro {
namespace {

using testing::OutOfAnswers;
using Station = testing::FilingStation;

TEST(FirstRun, SetUpSaveAndStartAgainWithoutQuestions) {
  Station first;
  for (const char* a : {"k3new-7", "1", "", "", "tapr", "", "-5", ""}) first.keys.Answer(a);
  ASSERT_NO_THROW(StartupSequence(first.p, ""));
  EXPECT_TRUE(first.keys.done());
  EXPECT_EQ(first.keys.asked.at(0), "Enter your  CALLSIGN or USERID ?");
  EXPECT_EQ(first.p.core.MyCall, "K3NEW-7  ");
  EXPECT_EQ(first.p.core.DisplayPage, "MAP");
  EXPECT_NE(first.tp.screen.TextRow(23).find("** MAP is defaulted"), std::string::npos);
  EXPECT_FALSE(first.Exists("CFIG65D.VNT")) << "nothing is written until SAVE";

  first.keys.Key("S");
  first.keys.Answer("");
  ASSERT_EQ(SetupMenu(first.p), "SAVE");
  SaveConfig(first.p);
  ASSERT_TRUE(first.Exists("CFIG65D.VNT"));
  const std::string saved = first.ReadFile("CFIG65D.VNT");
  testing::SaveScreen(first.tp.screen, "first_run_saved");

  Station second;
  second.WriteFile("CFIG65D.VNT", saved);
  try {
    StartupSequence(second.p, "");
  } catch (const OutOfAnswers& e) {
    FAIL() << "the second start asked: " << e.asked;
  }
  EXPECT_TRUE(second.keys.asked.empty());
  EXPECT_EQ(second.p.core.ErrorCount, 0);
  EXPECT_EQ(second.p.core.MyCall, "K3NEW-7  ");
  EXPECT_EQ(second.p.core.TncPortName, "COM1:");
  EXPECT_EQ(second.p.tables.PositsList[0].Trimmed().substr(0, 10), "K3NEW-7   ");
  EXPECT_EQ(second.p.view.MapCenterLat, first.p.view.MapCenterLat);
  EXPECT_EQ(second.p.view.ViewRange, first.p.view.ViewRange);
  EXPECT_NE(second.tp.screen.TextRow(23).find("| MYA"), std::string::npos)
      << "the status line, not the notice of a defaulted map";
  EXPECT_EQ(ConfigText(second.p), ConfigText(first.p));
  testing::SaveScreen(second.tp.screen, "first_run_second_start");
}

// The lines of the fixture configuration, its map list made the fixture maps' one.
std::vector<std::string> FixtureConfigLines() {
  std::ifstream in(std::filesystem::path(VANTRO_FIXTURES) / "config" / "CFIG65D.VNT",
                   std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  std::vector<std::string> lines = testing::CrLfLines(whole.str());
  lines[2] = "MAPLIST.VNT";
  return lines;
}

TEST(FirstRun, ConfigurationEndingEarlyLeadsToTheQuestions) {
  Station st;
  std::vector<std::string> lines = FixtureConfigLines();
  lines.resize(40);
  st.WriteFile("CFIG65D.VNT", testing::JoinCrLf(lines));
  for (const char* a : {"w1aw", "none", "", "", ""}) st.keys.Answer(a);
  ASSERT_NO_THROW(StartupSequence(st.p, ""));
  EXPECT_EQ(st.keys.asked.at(0), "Enter your  CALLSIGN or USERID ?");
  EXPECT_EQ(st.p.core.MyCall, "W1AW     ");
  EXPECT_EQ(st.p.core.MaxPacketPeriod, 600) << "line 14 was read";
  EXPECT_EQ(st.p.core.MyAlias, "") << "line 47 was not";
}

// One bad line in a whole file costs that one setting: the station keeps its own records and
// the rest of the file, and nobody is asked the first-time questions again.
TEST(FirstRun, ConfigurationWithOneBadLineStartsWithoutQuestions) {
  Station st;
  std::vector<std::string> lines = FixtureConfigLines();
  lines[35] = "-EST";  // the time zone
  st.WriteFile("CFIG65D.VNT", testing::JoinCrLf(lines));
  try {
    StartupSequence(st.p, "");
  } catch (const OutOfAnswers& e) {
    FAIL() << "the start asked: " << e.asked;
  }
  EXPECT_TRUE(st.keys.asked.empty());
  EXPECT_EQ(st.p.core.MyCall, "N0CALL-9 ");
  EXPECT_NE(st.p.tables.PositsList[0].Trimmed().find("Home station on the bay"), std::string::npos);
  EXPECT_EQ(st.p.core.MyAlias, "RELAY") << "line 47, after the bad one, was read";
  EXPECT_EQ(st.p.core.TimeZone, -5) << "the bad line keeps the built-in value";
  EXPECT_EQ(st.tp.screen.TextRow(25).substr(0, 25), "\\CFIG65D.VNT line 36-Bad#")
      << "the report outlasts the first screen";
}

}  // namespace
}  // namespace vantro
