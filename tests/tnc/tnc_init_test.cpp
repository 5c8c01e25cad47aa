// The TNC's command sequences, the path and alias commands and the saved digipeater paths.
#include <gtest/gtest.h>

#include "common/case_name.h"

#include "tnc/tnc_init.h"
#include "tnc/tnc_station.h"

namespace vantro::test {
namespace {

using Lines = std::vector<std::string>;

// What every initialisation sends between the monitor command and the path.
const Lines kCommon = {"BBSMsgs ON",  "Echo off", "FLow off", "PACLen 128", "MSTamp off",
                       "NEWmode off", "MRPT ON",  "HEA off",  "DIGi on",    "B E 0"};
// The opening for every case that is not AEA, KAM included. Both heads end with the monitor
// command, and kCommon follows.
const Lines kTaprHead = {"^C", "EXP on", "SCR 0", "LFadd off", "AUTOLF off", "MCOM off", "MON ON"};
const Lines kAeaHead = {"^C", "^C", "^C", "EXP on", "ALFP off", "ACRD 0", "ALFD off", "MON 2"};

// Strings the parts together in the order given, so each case below spells out only what differs:
// its head and the commands after kCommon.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct InitCase {
  const char* name;
  // With aea and kam both false the case stands for a TAPR TNC. The flags are copied into the
  // program's core state before InitTnc runs.
  bool aea, kam, hf, ignore;
  Lines expected;
  // MyAlias as the program holds it afterwards. On HF that is ECHO in capitals, although the
  // command sent is "MYA echo".
  const char* alias;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }
};

class InitSequence : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitSequence, SendsTheCommandsInOrder) {
  const InitCase& k = GetParam();
  TncStation st;
  CoreState& c = st.p.core;
  c.TncIsAea = k.aea ? kOn : kOff;
  c.TncIsKam = k.kam ? kOn : kOff;
  c.HfMode = k.hf ? kOn : kOff;
  c.IgnoreMode = k.ignore ? kOn : kOff;
  // InitTnc passes NONE on as it stands, giving "VIA NONE"; ChangeUnprotoPath instead leaves out
  // the VIA part when NONE is typed.
  c.UnprotoPath = k.hf ? "NONE" : "RELAY";
  InitTnc(st.p);
  // Compares the whole list, so an extra, missing or moved command fails the case, not just a
  // wrong one.
  EXPECT_EQ(Tokens(st.tnc->written), k.expected);
  EXPECT_EQ(c.MyAlias, k.alias);
  // The notice is cleared again and its frame stays.
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(59), std::string(21, ' '));
  EXPECT_EQ(st.tp.screen.Point(404, 5), 14);
}

// HF adds MAX, AX25 and TXD before the alias. A KAM also gets "|a" on VHF or "~a" on HF straight
// after MYCALL, and ignore mode changes only the destination, from APZVNT to SPCL.
INSTANTIATE_TEST_SUITE_P(
    TypesAndBands, InitSequence,
    ::testing::Values(
        InitCase{"TaprVhf", false, false, false, false,
                 Join({kTaprHead,
                       kCommon,
                       {"UN APZVNT VIA RELAY", "MYCALL N0CALL", "MYA RELAY", "conv"}}),
                 "RELAY"},
        InitCase{"TaprHf", false, false, true, false,
                 Join({kTaprHead,
                       kCommon,
                       {"UN APZVNT VIA NONE", "MYCALL N0CALL", "MAX 1", "AX25 off", "TXD 50",
                        "MYA echo", "conv"}}),
                 "ECHO"},
        InitCase{"AeaVhf", true, false, false, false,
                 Join({kAeaHead,
                       kCommon,
                       {"UN APZVNT VIA RELAY", "MYCALL N0CALL", "MYA RELAY", "conv"}}),
                 "RELAY"},
        InitCase{"AeaHf", true, false, true, false,
                 Join({kAeaHead,
                       kCommon,
                       {"UN APZVNT VIA NONE", "MYCALL N0CALL", "MAX 1", "AX25 off", "TXD 50",
                        "MYA echo", "conv"}}),
                 "ECHO"},
        InitCase{"KamVhf", false, true, false, false,
                 Join({kTaprHead,
                       kCommon,
                       {"UN APZVNT VIA RELAY", "MYCALL N0CALL", "|a", "MYA RELAY", "conv"}}),
                 "RELAY"},
        InitCase{"KamHf", false, true, true, false,
                 Join({kTaprHead,
                       kCommon,
                       {"UN APZVNT VIA NONE", "MYCALL N0CALL", "~a", "MAX 1", "AX25 off", "TXD 50",
                        "MYA echo", "conv"}}),
                 "ECHO"},
        InitCase{
            "IgnoreMode", false, false, false, true,
            Join({kTaprHead, kCommon, {"UN SPCL VIA RELAY", "MYCALL N0CALL", "MYA RELAY", "conv"}}),
            "RELAY"}),
    [](const auto& info) { return std::string(info.param.name); });

// Looks at the settings the simulated TNC ended up with rather than the text sent, so an
// abbreviation the TNC does not understand shows up here.
TEST(InitTnc, LeavesATnc2InConverseModeWithEverySettingTaken) {
  TncStation st;
  st.p.core.UnprotoPath = "WIDE2-2";
  InitTnc(st.p);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(st.tnc->unknown.empty()) << st.tnc->unknown.front();
  EXPECT_TRUE(st.tnc->converse());
  EXPECT_FALSE(st.tnc->echo);
  EXPECT_TRUE(st.tnc->monitor);
  EXPECT_EQ(st.tnc->mycall, "N0CALL");
  EXPECT_EQ(st.tnc->myalias, "RELAY");
  EXPECT_EQ(st.tnc->unproto_path, "WIDE2-2");
}

TEST(InitTnc, AeaGetsTimeToWakeUp) {
  TncStation st;
  st.p.core.TncIsAea = kOn;
  const double start = Clock(st.p);
  InitTnc(st.p);
  // Time on the fake clock, so the wait costs the test nothing. Only the lower bound matters.
  EXPECT_GE(Clock(st.p) - start, 1.2);
}

TEST(InitTnc, OwnRecordNoLongerClaimsAWideAlias) {
  TncStation st;
  PositRecord& own = st.p.tables.PositsList[0];
  Put(own, 45, "Wide1234wide area digi");
  InitTnc(st.p);
  // Each "wide", in either case, becomes four dots. The length stays the same, so the text behind
  // it keeps its columns.
  EXPECT_EQ(RightTrimmed(FieldFrom(own, 45)), "....1234.... area digi");
}

struct DateCase {
  int month, day, year;
  bool negated;
  // Its name in test names and output.
  friend std::string CaseNameOf(const DateCase& c) {
    // 3/15/1995 gives y1995_m3_d15: letters, digits and underscores only, as gtest needs in a test
    // name.
    return "y" + std::to_string(c.year) + "_m" + std::to_string(c.month) + "_d" +
           std::to_string(c.day);
  }
  friend void PrintTo(const DateCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class QueryLonSign : public ::testing::TestWithParam<DateCase> {};

TEST_P(QueryLonSign, FollowsThePcDate) {
  const DateCase& d = GetParam();
  TncStation st;
  // The date must be set before InitTnc, because the sign is checked as that call leaves it.
  st.SetClock(d.month, d.day, d.year);
  InitTnc(st.p);
  EXPECT_EQ(IsOn(st.p.link.QueryLonNegated), d.negated) << st.tp.clock.DateText();
}

// No single cut-off date explains these rows: 1 January 1996 negates, 10 January 2000 does not,
// and 31 December 2024 negates while 31 March 2025 does not. A change to the rule has to satisfy
// them all.
INSTANTIATE_TEST_SUITE_P(Dates, QueryLonSign,
                         ::testing::Values(DateCase{3, 15, 1995, false}, DateCase{4, 1, 1995, true},
                                           DateCase{1, 1, 1996, true}, DateCase{3, 31, 2025, false},
                                           DateCase{12, 31, 2024, true}, DateCase{2, 1, 2029, true},
                                           DateCase{1, 10, 2000, false}),
                         ::vantro::testing::ByCaseName());

TEST(ReadUnprotoFromTnc, TakesThePathTheTncHolds) {
  struct Case {
    const char* held;
    const char* expected;
  };
  // The empty path is a real answer and must replace OLD. The next test covers the other case,
  // where no answer comes and the old path stays.
  for (const Case& k : {Case{"WIDE2-2,RELAY", "WIDE2-2,RELAY"}, Case{"", ""}}) {
    TncStation st;
    // InitTnc is not run here, so the echo is turned off by hand, as InitTnc would leave it.
    st.tnc->echo = false;
    st.tnc->unproto_path = k.held;
    st.p.core.UnprotoPath = "OLD";
    ReadUnprotoFromTnc(st.p);
    EXPECT_EQ(st.p.core.UnprotoPath, k.expected) << k.held;
  }
}

TEST(ReadUnprotoFromTnc, ASilentTncLeavesThePathAlone) {
  TncStation st;
  st.tnc->dead = true;
  st.p.core.UnprotoPath = "RELAY,WIDE";
  ReadUnprotoFromTnc(st.p);
  EXPECT_EQ(st.p.core.UnprotoPath, "RELAY,WIDE");
}

struct PathCase {
  const char* typed;
  const char* command;  // the UNPROTO command sent, or "" for none
  const char* path;     // UnprotoPath afterwards
  // Its name in test names and output.
  friend std::string CaseNameOf(const PathCase& c) {
    // The prefix gives even the empty answer a name that begins with letters.
    return "typed_" + ::vantro::testing::CaseName(c.typed);
  }
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class ChangePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ChangePath, SetsTheTncAndShowsWhatItHolds) {
  const PathCase& k = GetParam();
  TncStation st;
  InitTnc(st.p);
  st.tnc->written.clear();
  st.tp.keyboard.PushText(k.typed);
  st.tp.keyboard.Push("\r");
  ChangeUnprotoPath(st.p);
  EXPECT_EQ(st.p.core.UnprotoPath, k.path);
  // The program's path and the one in the TNC must agree, also when the operator changes nothing.
  EXPECT_EQ(st.tnc->unproto_path, k.path);
  EXPECT_TRUE(st.tnc->converse());
  Lines path_commands;
  for (const std::string& line : Tokens(st.tnc->written)) {
    if (line.rfind("UNPROTO", 0) == 0) path_commands.push_back(line);
  }
  // An empty command string starts with its terminating zero, so *k.command is false and no
  // UNPROTO line may have been sent.
  EXPECT_EQ(path_commands, *k.command ? Lines{k.command} : Lines{});
  const Lines sent = Tokens(st.tnc->written);
  EXPECT_EQ(sent.back(), "conv");
}

// "none" is taken in lower case too and empties the path by sending UNPROTO without VIA. Return
// alone keeps the path the station started with.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChangePath,
    ::testing::Values(PathCase{"WIDE,GATE", "UNPROTO APZVNT VIA WIDE,GATE", "WIDE,GATE"},
                      PathCase{"none", "UNPROTO APZVNT", ""}, PathCase{"", "", "WIDE1-1,WIDE2-1"}),
    ::vantro::testing::ByCaseName());

TEST(ChangePath, PromptShowsTheCurrentPath) {
  TncStation st;
  InitTnc(st.p);
  st.tp.keyboard.Push("\x1b");
  ChangeUnprotoPath(st.p);
  // The last screen noted is the one on show when the Escape was taken, so it holds the prompt
  // while it waits.
  const std::string& screen = st.keys.seen.back();
  EXPECT_EQ(screen.substr(22 * 81, 60),
            " Currently via WIDE1-1,WIDE2-1.  Enter new path, or NONE? _ ");
}

TEST(SelectDigipath, SavesRecallsAndLists) {
  TncStation st;
  InitTnc(st.p);
  // A reference to the program's own path, so the assignments below change the station's state and
  // the calls' results show in it.
  std::string& path = st.p.core.UnprotoPath;
  path = "WIDE,WIDE";
  // V asks to save and the next key names the entry; the small n is stored as N.
  st.tp.keyboard.Push("v");
  st.tp.keyboard.Push("n");
  SelectDigipath(st.p, path);
  EXPECT_EQ(st.p.link.SavedDigipaths[0].Trimmed(), "N:WIDE,WIDE");
  EXPECT_NE(st.Row(st.p.core.ScreenRows - 2).find("LOADED N:WIDE,WIDE"), std::string::npos);

  path = "RELAY";
  // Slot 12 leaves a gap after slot 0. The listing below must close it, with R directly under N.
  st.p.link.SavedDigipaths[12].Assign("R:RELAY,WIDE3-3");
  st.tnc->written.clear();
  // A letter without V before it recalls the path saved under it, replaces RELAY and sends it to
  // the TNC.
  st.tp.keyboard.Push("n");
  SelectDigipath(st.p, path);
  EXPECT_EQ(path, "WIDE,WIDE");
  EXPECT_EQ(st.tnc->unproto_path, "WIDE,WIDE");
  EXPECT_EQ(Tokens(st.tnc->written), (Lines{"^C", "UNPROTO APZVNT VIA WIDE,WIDE", "conv"}));

  st.tp.keyboard.Push("l");
  SelectDigipath(st.p, path);
  EXPECT_EQ(st.p.core.DisplayPage, "DIGipath");
  EXPECT_EQ(st.Row(2), "   DIGIPEATER PATHS SAVED");
  EXPECT_EQ(st.Row(4), "N:WIDE,WIDE");
  EXPECT_EQ(st.Row(5), "R:RELAY,WIDE3-3");
  EXPECT_EQ(st.tp.screen.Point(600, 5), 9);  // the filled title bar
}

TEST(SelectDigipath, UnsavedKeyChangesNothing) {
  TncStation st;
  InitTnc(st.p);
  st.tnc->written.clear();
  std::string& path = st.p.core.UnprotoPath;
  st.tp.keyboard.Push("B");
  SelectDigipath(st.p, path);
  EXPECT_EQ(path, "WIDE1-1,WIDE2-1");
  // Not even a Ctrl-C may go out, which would take the TNC out of converse mode for nothing.
  EXPECT_EQ(st.tnc->written, "");
  EXPECT_NE(st.Row(st.p.core.ScreenRows - 2)
                .find("NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath."),
            std::string::npos);
}

TEST(SetWideAlias, OnYesTheAliasBecomesWide) {
  TncStation st;
  InitTnc(st.p);
  st.tnc->written.clear();
  st.tp.keyboard.Push("y");
  SetWideAlias(st.p);
  EXPECT_EQ(st.p.core.MyAlias, "WIDE");
  EXPECT_EQ(st.tnc->myalias, "WIDE");
  EXPECT_TRUE(st.tnc->converse());
  EXPECT_EQ(Tokens(st.tnc->written), (Lines{"^C", "MYA WIDE", "conv"}));
  // The own position record must announce the new alias too, from column 45, where InitTnc blots
  // out such a claim.
  EXPECT_EQ(FieldFrom(st.p.tables.PositsList[0], 45).substr(0, 35),
            "WIDE area APRS digi (manually set) ");
  const int rows = st.p.core.ScreenRows;
  EXPECT_EQ(st.Row(3),
            " You may now set your ALIAS to WIDE for this session. As long as you never hit");
  // The question and the notice are counted from the bottom of the screen, so their rows move with
  // ScreenRows.
  EXPECT_EQ(st.Row(rows - 7), " PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N) Y");
  EXPECT_EQ(st.Row(rows - 5),
            " YOU ARE NOW WIDE!  To change back from WIDE, please TALK to TNC using Ctrl-T");
  EXPECT_EQ(st.tp.screen.Point(0, 20), 14);  // the frame, yellow at the end
  SaveScreen(st.tp.screen, "tnc_wide_alias");
}

TEST(SetWideAlias, AnythingButYesLeavesTheTncAlone) {
  TncStation st;
  InitTnc(st.p);
  st.tnc->written.clear();
  st.tp.keyboard.Push("n");
  SetWideAlias(st.p);
  // RELAY is the alias InitTnc set. As nothing at all was written, the question has to come before
  // any command to the TNC.
  EXPECT_EQ(st.p.core.MyAlias, "RELAY");
  EXPECT_EQ(st.tnc->written, "");
}

}  // namespace
}  // namespace vantro::test
