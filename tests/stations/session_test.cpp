// Recorded sessions: a file of monitored lines is played through the real receive path and
// what it caused (the parse code of every line, then the station tables) is compared with a
// reviewed expected file beside it.
//
// After a deliberate change run the test with VANTRO_REBUILD_EXPECTED=1 to write the expected
// files again, read the diff, and commit it with the reason for the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "common/reviewed.h"

#include "common/case_name.h"
#include "common/session.h"
#include "station_fixture.h"

namespace vantro {
namespace {

using testing::ParseSession;
using testing::ReadFixture;
using testing::SessionLine;
using testing::TestStation;

const std::string kSessions = std::string(VANTRO_FIXTURES) + "/sessions/";

std::string Slot(int i) {
  std::string n = std::to_string(i);
  return std::string(n.size() < 2 ? 2 - n.size() : 0, ' ') + n;
}

// The tables as a person reads them: one record a line, trailing blanks removed.
std::string DumpTables(const Program& p) {
  const StationTables& t = p.tables;
  std::ostringstream out;
  out << "== PositsList (" << t.PositsCount << ")\n";
  for (int i = 0; i <= t.PositsCount; ++i)
    out << Slot(i) << " " << t.PositsList[i].Trimmed() << "\n";
  out << "== LatestList (" << t.LatestCount << ")\n";
  for (int i = 1; i <= t.LatestCount; ++i) {
    out << Slot(i) << " " << t.LatestList[i].Trimmed() << "\n";
  }
  out << "== DigiList\n";
  for (int i = 1; i <= t.LatestCount; ++i) out << Slot(i) << " " << t.DigiList[i].Trimmed() << "\n";
  out << "== HeardCounts (column " << t.HeardColumn << ")\n";
  for (int i = 1; i <= t.LatestCount; ++i) {
    out << Slot(i) << " " << Field(t.LatestList[i], kColCall, kColCallEnd) << " "
        << t.HeardCounts[t.HeardColumn][i] << "\n";
  }
  out << "== BeaconLog (" << t.BeaconLogCount << ")\n";
  for (int i = 1; i <= t.BeaconLogCount; ++i) {
    out << Slot(i) << " " << t.BeaconLog[i].Trimmed() << "\n";
  }
  out << "== TrackHistory (" << t.TrackHistoryCount << ")\n";
  for (int i = 1; i <= t.TrackHistoryCount; ++i) {
    out << Slot(i) << " " << t.TrackHistory[i].Trimmed() << "\n";
  }
  out << "== Counters\nPacketCount " << p.core.PacketCount << "\n";
  return out.str();
}

// Plays a session file and returns the record of what it caused.
std::string Play(const std::string& session) {
  TestStation s;
  std::ostringstream out;
  out << "# " << session << ": the parse code of every line, then the tables\n";
  for (const SessionLine& l : ParseSession(ReadFixture(kSessions + session))) {
    if (l.delay != 0) s.Advance(l.delay);
    const std::string& line = l.line;
    s.Inject(line + "\r\n");
    out << s.p.decode.StatusCode << std::string(5 - s.p.decode.StatusCode.size(), ' ') << line
        << "\n";
  }
  out << DumpTables(s.p);
  return out.str();
}

class SessionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SessionTest, DecodesAsReviewed) {
  const std::string session = GetParam();
  const std::string expected_path = kSessions + session.substr(0, session.rfind('.')) + ".expected";
  const std::string actual = Play(session);
  testing::ExpectAsReviewed(actual, expected_path);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionTest, ::testing::Values("evening_net.tnc"),
                         [](const auto& info) {
                           return ::vantro::testing::CaseName(std::string(info.param));
                         });

}  // namespace
}  // namespace vantro
