// The NMEA reader, fed as a station is: the recorded logs played into the device port (the own
// GPS) or heard in packets on the TNC port, through the real main loop and receive path.
#include <gtest/gtest.h>

#include "app/heard.h"
#include "nav/nav_fixture.h"
#include "nav/nmea.h"
#include "platform/text.h"
#include "tnc/ports.h"
#include "tnc/receive.h"

namespace vantro {
namespace {

using testing::NavStation;
using testing::NmeaLog;

// What one log read from the own GPS leaves in the own record.
struct DeviceCase {
  std::string name;
  std::string log;
  int day = 20;          // the day of the month on the program's clock
  bool zulu = false;     // the program's clock runs on UTC
  std::string stamp;     // columns 18-25; "" when the own record must stay as it was
  std::string position;  // columns 26-43
  std::string course_speed;
  std::string tail;  // columns 52 on, trimmed
  double time_zone = -5;
};
// The case's name where the test list shows its value.
void PrintTo(const DeviceCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceLog : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceLog, LeavesTheOwnRecord) {
  const DeviceCase& c = GetParam();
  NavStation st;
  platform::CivilTime t = st.tp.clock.Now();
  t.day = c.day;
  st.tp.clock.Set(t);
  st.p.core.ClockIsZulu = c.zulu ? kOn : kOff;
  st.p.core.TimeZone = c.time_zone;
  MakeTimeStamp(st.p);
  const PositRecord before = st.Own();
  platform::LoopbackChannel& gps = st.GpsOnDevice();
  for (const std::string& line : NmeaLog(c.log)) gps.Inject(line + "\r\n");

  st.Turns(3);  // the read, and the deferred store of a fix no VTG completed

  if (c.stamp.empty()) {
    EXPECT_EQ(st.Own(), before);
    return;
  }
  EXPECT_EQ(st.OwnField(1, 10), "N0CALL    ");
  EXPECT_EQ(st.OwnField(18, 25), c.stamp);
  EXPECT_EQ(st.OwnField(26, 43), c.position);
  EXPECT_EQ(st.OwnField(45, 51), c.course_speed);
  // The own record's comment ("Default Posit") is kept after the fix's labels, as far as the
  // record has room; a fix wrote its labels over it before.
  const std::string tail = std::string(c.tail) + " Default Posit";
  EXPECT_EQ(RightTrimmed(FieldFrom(st.Own(), 52)), RightTrimmed(Left(tail, 29)));
  EXPECT_EQ(st.p.plot.OwnPositionUnset, kOff);
}

INSTANTIATE_TEST_SUITE_P(
    NmeaLogs, DeviceLog,
    ::testing::Values(
        // Minutes cut, not rounded; the whole track and speed as three digits.
        DeviceCase{"RmcNorthEast", "rmc.nmea", 20, false, "@201712z", "3903.12N/07627.48E",
                   "247/012", "/APRS/RMC Fix"},
        DeviceCase{"RmcVoid", "rmc_void.nmea", 20, false, "", "", "", ""},
        DeviceCase{"GgaThenVtg", "gga_vtg.nmea", 20, false, "@201712z", "3904.50N/07631.25W",
                   "312/007", "/APRS/GGA FIX/ALT=18.0"},
        DeviceCase{"TwoGgaLastOne", "two_gga.nmea", 20, false, "@201712z", "3904.20N/07631.10W",
                   "GGA/NUL", "/APRS/GGA FIX/ALT=18.0"},
        // 02:30 UTC is the evening before on a clock five hours behind.
        DeviceCase{"AfterMidnightUtc", "after_midnight.nmea", 20, false, "@210230z",
                   "3904.00N/07631.00W", "GGA/NUL", "/APRS/GGA FIX/ALT=18.0"},
        DeviceCase{"AfterMidnightDay31", "after_midnight.nmea", 31, false, "@010230z",
                   "3904.00N/07631.00W", "GGA/NUL", "/APRS/GGA FIX/ALT=18.0"},
        DeviceCase{"AfterMidnightDay30", "after_midnight.nmea", 30, false, "@310230z",
                   "3904.00N/07631.00W", "GGA/NUL", "/APRS/GGA FIX/ALT=18.0"},
        // GLL carries no usable time: the own packets' stamp (local time, "/").
        DeviceCase{"GllThenVtg", "gll.nmea", 20, false, "@201212/", "3904.00N/07631.00W", "090/012",
                   "/APRS/Last NMEA fix"},
        DeviceCase{"LoranGll", "loran.nmea", 20, false, "@201212/", "3904.00N/07631.00W", "GLL/NUL",
                   "/APRS/Last LORAN fix"},
        // 17:12 UTC is the early morning after on a clock ten hours ahead.
        DeviceCase{"EastOfGreenwich", "rmc.nmea", 20, false, "@191712z", "3903.12N/07627.48E",
                   "247/012", "/APRS/RMC Fix", 10},
        DeviceCase{"EastOfGreenwichFirstOfMonth", "rmc.nmea", 1, false, "@301712z",
                   "3903.12N/07627.48E", "247/012", "/APRS/RMC Fix", 10},
        DeviceCase{"AfterMidnightZuluClock", "after_midnight.nmea", 20, true, "@200230z",
                   "3904.00N/07631.00W", "GGA/NUL", "/APRS/GGA FIX/ALT=18.0"}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

TEST(NmeaDevice, TwoGgaWithoutVtgStoreTheFirstWhenTheSecondArrives) {
  NavStation st;
  platform::LoopbackChannel& gps = st.GpsOnDevice();
  for (const std::string& line : NmeaLog("two_gga.nmea")) gps.Inject(line + "\r\n");
  st.p.loop.LastHousekeepingTime = Clock(st.p);
  MainLoopTurn(st.p);  // the read: both sentences
  EXPECT_EQ(st.OwnField(26, 33), "3904.00N") << "the first fix, stored when the second came";
  EXPECT_EQ(Field(st.p.nav.PendingFix, 26, 33), "3904.20N");
  EXPECT_EQ(st.p.tables.OwnGpsIndex, 0);
  st.Turns(3);
  EXPECT_EQ(st.OwnField(26, 33), "3904.20N");
  EXPECT_EQ(st.p.tables.OwnGpsIndex, kNone);
}

TEST(NmeaDevice, ReadsOncePerRefreshPeriodAndNotesTheReadTime) {
  NavStation st;
  platform::LoopbackChannel& gps = st.GpsOnDevice(10);
  const std::vector<std::string> drive = NmeaLog("drive.nmea");
  int reads = 0;
  double last_read = -1;
  // Twenty seconds of the drive, one second of sentences at a time.
  for (size_t second = 0; second < 20; ++second) {
    for (size_t i = 0; i < 3; ++i) gps.Inject(drive[second * 3 + i] + "\r\n");
    for (int turn = 0; turn < 4; ++turn) {
      MainLoopTurn(st.p);
      if (st.p.loop.LastDeviceReadTime != last_read) {
        last_read = st.p.loop.LastDeviceReadTime;
        ++reads;
      }
      st.tp.clock.Advance(0.25);
    }
  }
  EXPECT_GE(reads, 1);
  EXPECT_LE(reads, 2) << "twenty seconds at a ten-second refresh";
  EXPECT_NE(st.OwnField(26, 43), std::string(Field(DefaultOwnRecord("N0CALL"), 26, 43)));
}

TEST(NmeaDevice, AReadAfterALongRefreshPeriodFindsTheNewestFix) {
  NavStation st;
  platform::LoopbackChannel& gps = st.GpsOnDevice(30);
  const std::vector<std::string> drive = NmeaLog("drive.nmea");
  double read_at = 0;
  std::string rmc_then;
  for (size_t second = 0; second < 40; ++second) {
    for (size_t i = 0; i < 3; ++i) gps.Inject(drive[second * 3 + i] + "\r\n");
    const double before = st.p.loop.LastDeviceReadTime;
    st.Turns(1);
    if (st.p.loop.LastDeviceReadTime != before) {
      read_at = static_cast<double>(second);
      rmc_then = drive[second * 3 + 2];
    }
  }
  ASSERT_GT(read_at, 25) << "the second read, a refresh period after the first";
  // The fix read is one of the last two seconds' before the read, not one from just after
  // the first read.
  const std::string lon = st.OwnField(35, 42);
  const std::string lon_then = rmc_then.substr(rmc_then.find(",N,") + 3, 8);
  EXPECT_NEAR(ValueOf(lon), ValueOf(lon_then), 0.03) << lon << " against " << lon_then;
}

TEST(NmeaDevice, TimesyncMovesTheProgramsClockToTheGpsMinutesOnce) {
  NavStation st;
  st.SetTime(12, 10, 40);  // 2 minutes 25 seconds behind the RMC's 17:12:05 (5 hours off)
  StartGpsTimeSync(st.p);
  EXPECT_TRUE(GpsTimeSyncWaiting(st.p));
  platform::LoopbackChannel& gps = st.GpsOnDevice();
  for (const std::string& line : NmeaLog("rmc.nmea")) gps.Inject(line + "\r\n");
  st.p.loop.LastHousekeepingTime = Clock(st.p);
  MainLoopTurn(st.p);
  const platform::CivilTime now = st.tp.clock.Now();
  EXPECT_EQ(now.hour, 12) << "the hour stays the program's own";
  EXPECT_EQ(now.minute, 12);
  EXPECT_NEAR(now.second, 5, 1);
  EXPECT_FALSE(GpsTimeSyncWaiting(st.p));
  EXPECT_NE(st.tp.screen.TextRow(1).find("PC now locked to GPS mins"), std::string::npos);
}

TEST(NmeaDevice, InfoGgaShowsEveryGgaSentence) {
  NavStation st;
  ToggleInfoGga(st.p);
  platform::LoopbackChannel& gps = st.GpsOnDevice();
  for (const std::string& line : NmeaLog("gga_vtg.nmea")) gps.Inject(line + "\r\n");
  st.p.loop.LastHousekeepingTime = Clock(st.p);
  MainLoopTurn(st.p);
  const std::string row = st.tp.screen.TextRow(st.p.core.ScreenRows - 1);
  EXPECT_TRUE(StartsWith(row, " GGA DATA:  171206,3904.5000,N,07631.2500,W,1,07")) << row;
}

TEST(NmeaDevice, BadLatitudeIsShownAndMakesNoFix) {
  NavStation st;
  const PositRecord before = st.Own();
  platform::LoopbackChannel& gps = st.GpsOnDevice();
  gps.Inject(
      "$GPGGA,171206,,,,,0,00,99.9,,M,,M,,*4D\r\n$GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9*09\r\n");
  st.Turns(3);
  EXPECT_EQ(st.Own(), before);
  EXPECT_NE(st.tp.screen.TextRow(1).find(" BAD NMEA L/L: "), std::string::npos);
}

TEST(NmeaSharedPort, AGoodFixHandsThePortBackToTheTnc) {
  NavStation st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  st.p.core.HspMode = st.p.core.SinglePortMode = kOn;
  WriteMcr(st.p, platform::kMcrRts);  // DTR down: the GPS has the port
  st.p.loop.HspSwitchTime = Clock(st.p);
  for (const std::string& line : NmeaLog("rmc.nmea")) tnc.Inject(line + "\r\n");
  RcvPkt(st.p);
  EXPECT_EQ(ReadMcr(st.p), platform::kMcrDtr | platform::kMcrRts);
  EXPECT_NE(st.tp.screen.TextRow(1).find(" Got good NMEA fix..."), std::string::npos);
  EXPECT_EQ(st.OwnField(26, 43), "3903.12N/07627.48E") << "the own fix from the TNC's port";
}

// Sentences heard in packets place the station that sent them.
struct HeardCase {
  std::string name;
  std::string line;
  std::string call;
  std::string position;
  char symbol;
  std::string course_speed;
  std::string tail;
};
// The case's name where the test list shows its value.
void PrintTo(const HeardCase& c, std::ostream* os) {
  *os << c.name;
}

class HeardSentence : public ::testing::TestWithParam<HeardCase> {};

TEST_P(HeardSentence, PlacesTheStation) {
  const HeardCase& c = GetParam();
  NavStation st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  tnc.Inject(c.line + "\r");
  st.Turns(3);  // received, and a GGA stored once no VTG came
  const PositRecord* rec = st.StationRecord(c.call);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(Field(*rec, 26, 43), c.position);
  EXPECT_EQ(rec->at(kColSymbol), c.symbol);
  EXPECT_EQ(Field(*rec, 45, 51), c.course_speed);
  EXPECT_EQ(RightTrimmed(FieldFrom(*rec, 52)), c.tail);
  EXPECT_EQ(st.p.plot.OwnPositionUnset, kOff);
}

INSTANTIATE_TEST_SUITE_P(
    Packets, HeardSentence,
    ::testing::Values(
        HeardCase{"RelayedRmc",
                  "K3BAY-9>GPSLJ,WIDE1-1,WIDE2-1,qAR,N3HAR:$GPRMC,171206,A,3915.602,N,07634.815,W,"
                  "035.2,050.0,201226,,,A*65",
                  "K3BAY-9", "3915.60N/07634.81W", '>', "050/035", "/raw*/RMC Fix"},
        HeardCase{"RelayedGga",
                  "W3XYZ>GPS:$GPGGA,171206,3916.0000,N,07635.5000,W,1,08,0.9,30.5,M,,,,*38",
                  "W3XYZ", "3916.00N/07635.50W", '/', "GGA/NUL", "/raw*/GGA FIX/ALT=30.5"},
        // The body of a GGA sentence without its head, as some trackers send it.
        HeardCase{"HeadlessGga",
                  "N3ABC>APRS:171206.00,3904.5000,N,07631.2500,E,1,07,1.1,18.0,M,-33.1,M,,",
                  "N3ABC", "3904.50N/07631.25E", '/', "GGA/NUL", "/raw*/GGA FIX/ALT=18.0"},
        HeardCase{"PaccommGga", "N3PAC>GPS:$GPGGA,171206,3904.5000,N,07631.2500,W,1", "N3PAC",
                  "3904.50N/07631.25W", '/', "GGA/NUL", "/raw*/PACCOMM 3.1 GGA"}),
    [](const ::testing::TestParamInfo<HeardCase>& info) { return info.param.name; });

TEST(NmeaHeard, ABeaconTextInBracesChoosesTheSymbol) {
  NavStation st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  tnc.Inject("K3BUS>APRS:{U}City bus 12\r");
  tnc.Inject("K3BUS>GPS:$GPRMC,171206,A,3915.602,N,07634.815,W,012.0,180.0,201226,,,A*6E\r");
  st.Turns(1);
  const PositRecord* rec = st.StationRecord("K3BUS");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->at(kColSymbol), 'U');
}

// A relayed sentence with its own "$" head is read as what it is: the headerless-GGA repair
// takes only bodies.  Before, a GLL or a waypoint was rewritten "$GPGGA,$GPGLL,..." and its
// fields read as a GGA fix, so a waypoint moved its sender.
TEST(NmeaHeard, ARelayedGllOrWaypointIsNotMadeIntoAGgaFix) {
  NavStation st;
  platform::LoopbackChannel& tnc = st.AttachTnc();
  tnc.Inject("K3WPT>APRS:!3915.60N/07634.81W-Home\r");
  st.Turns(1);
  tnc.Inject("K3WPT>APRS:$GPWPL,4000.000,N,07500.000,W,CAMP*00\r");
  st.Turns(5);
  const PositRecord* rec = st.StationRecord("K3WPT");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(Field(*rec, kColLatitude, kColLongitudeEnd), "3915.60N/07634.81W")
      << "a waypoint does not move its sender";

  tnc.Inject("K3GLL>APRS:$GPGLL,3904.00,N,07631.00,W,171206,A*36\r");
  st.Turns(5);
  rec = st.StationRecord("K3GLL");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(Field(*rec, kColLatitude, kColLongitudeEnd), "3904.00N/07631.00W");
  EXPECT_EQ(std::string(rec->Trimmed()).find("GGA"), std::string::npos) << rec->Trimmed();
}

TEST(RepairGga, RebuildsOnlyTheBodyOfAGgaSentence) {
  struct Case {
    std::string info;
    bool repaired;
  };
  const Case cases[] = {
      {"171206,3904.50,N,07631.25,W,1,07,1.1,18.0,M", true},
      {"171206.00,3904.5000,N,07631.2500,W,1,07", true},
      {"171206,3904.50,X,07631.25,W,1", false},
      {"171206,3904.50,N,07631.25,Q,1", false},
      {"123456,just,a,comment,with,commas", false},
  };
  for (const Case& c : cases) {
    std::string line = "N3ABC>APRS:" + c.info;
    char dti = c.info[0];
    RepairGga(line, 11, dti);  // the ":" before the information field
    EXPECT_EQ(dti == '$', c.repaired) << c.info;
    EXPECT_EQ(line, c.repaired ? "N3ABC>APRS:$GPGGA," + c.info : "N3ABC>APRS:" + c.info);
  }
}

}  // namespace
}  // namespace vantro
