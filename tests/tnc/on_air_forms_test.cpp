// Every kind of packet the station sends, as the test TNC put it on the air, read by Dire
// Wolf's decode_aprs: none may draw a warning about its form, and the time stamps must be UTC
// whatever zone the machine keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/decode_aprs.h"
#include "common/time_zone.h"
#include "core/channels.h"
#include "messaging/messages.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/tnc_station.h"
#include "tnc/transmit.h"
#include "weather/station.h"

namespace vantro::test {
namespace {

using testing::ScopedTimeZone;

struct ZoneCase {
  const char* name;
  const char* tz;
  int month, day, hour, minute;  // local time
  const char* utc;               // DDHHMM in UTC
  const char* utc_month;
  friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

// What decode_aprs says when it finds fault with a packet's form.
bool Warns(const std::string& report) {
  for (const char* w : {"Invalid", "Didn't", "obsolete", "Warning", "Unexpected", "Malformed",
                        "should", "not in", "Error"}) {
    if (report.find(w) != std::string::npos) return true;
  }
  return false;
}

// The packets of everything the station sends, from one transmit-now pass and the answers
// to heard packets, as monitored lines.
std::vector<std::string> EverythingSent(TncStation& st) {
  Program& p = st.p;
  st.AddObject(1, "HAMFEST", '+');
  Put(p.tables.PositsList[1], kColStationTime, "******/");  // sent with the present time
  st.AddObject(2, "GONE", '_');
  Put(p.tables.PositsList[2], kColStationTime, "******/");
  st.AddObject(3, "FLOOD", '+');
  Put(p.tables.PositsList[3], kColStationTime, "******/");
  Put(p.tables.PositsList[3], kColSymbol, "l4071212 Flood zone");
  p.core.UplinksOn = kOn;
  QueueMessage(p, "K1ABC", "Are you on the net tonight?");
  QueueMessage(p, "BLN1", "Net tonight at 8pm on the repeater");
  QueueMessage(p, "N0CALL", "PARM.Volts,Amps,Temp");
  TransmitPass(p, Sending::Now);
  st.tnc->Hear("K1ABC>APRS,WIDE2-1::N0CALL   :Yes, see you there{7");
  while (LinesHeldBack(p) || Waiting(p, kTncChannel) > 0) RcvPkt(p);

  // The own position as a weather station, a DF station and a GPS-fed mobile.
  PositRecord& own = p.tables.PositsList[0];
  const PositRecord fixed = own;
  std::vector<std::string> infos;
  PutField(own, kColSymbol, kPositWidth, DecodeWxStationLine(p, "$140A3200000010", 100));
  infos.push_back(PositionText(p));
  PutField(own, kColLatitude, kColLatitudeEnd, "0000.00N");
  infos.push_back(PositionText(p));  // no position: the positionless weather report
  own = fixed;
  PutField(own, kColSymbol, kPositWidth, "\\000/000/270/812 DF fox hunt");
  infos.push_back(PositionText(p));
  // The fix's labels leave the record room for a short comment of the operator's.
  PutField(own, kColSymbol, kPositWidth, ">GGA/NUL/APRS/GGA FIX/ALT=20.0 Mobile");
  infos.push_back(PositionText(p));
  PutField(own, kColComment, kColCourseSpeedEnd, "088/036");
  infos.push_back(PositionText(p));

  std::vector<std::string> lines;
  for (const SimTnc::Packet& packet : st.tnc->sent) {
    lines.push_back(packet.source + ">" + packet.destination + "," + packet.path + ":" +
                    packet.info);
  }
  for (const std::string& info : infos) lines.push_back("N0CALL>APZVNT,WIDE2-1:" + info);
  return lines;
}

class OnAirForms : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(OnAirForms, DecodeAprsReadsEveryKindWithoutAWarningAndUtcStamps) {
  const ZoneCase& c = GetParam();
  ScopedTimeZone zone(c.tz);
  TncStation st;
  st.tp.clock.SetUtcOffset(std::nullopt);
  st.SetClock(c.month, c.day, 2026, c.hour, c.minute);
  st.p.core.ClockIsZulu = kOn;
  MakeTimeStamp(st.p);
  InitTnc(st.p);
  FlushTnc(st.p);
  StampOwnRecord(st.p);
  const std::vector<std::string> lines = EverythingSent(st);
  const std::string z = std::string(c.utc) + "z";

  // Each kind, by what it starts with on the air and what decode_aprs calls it.
  struct Kind {
    std::string info_start, reading;
  };
  const std::vector<Kind> kinds = {
      {">Testing the beacon", "Status Report"},
      {"@" + z + "3930.00N/07630.00W-Fixed station", "Position with time"},
      {";HAMFEST  *" + z, "Object"},
      {";GONE     _" + z, "Killed Object"},
      {";FLOOD    *" + z + "3931.00N\\07631.00Wl", "Object"},
      {":K1ABC    :Are you on the net tonight?{1", "APRS Message"},
      {":BLN1     :Net tonight", "Message"},
      {":N0CALL   :PARM.Volts,Amps,Temp", "Telemetry Parameter Name"},
      {":K1ABC    :ack7", "ACK message 7"},
      {"@" + z + "3930.00N/07630.00W_090/010g...t-06r000p...P...h..b.....", "Weather Report"},
      {"_" + std::string(c.utc_month) + c.utc + "c090s010g...t-06r", "Positionless Weather"},
      {"@" + z + "3930.00N/07630.00W\\000/000/270/812 DF fox hunt", "DF"},
      {"@" + z + "3930.00N/07630.00W>/A=000066 Mobile", "alt 66 ft"},
      {"@" + z + "3930.00N/07630.00W>088/036/A=000066 Mobile", "alt 66 ft"},
  };
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(0, line.find(',')), "N0CALL>APZVNT") << line;
  }
  std::vector<std::string> chosen;
  for (const Kind& k : kinds) {
    std::string found;
    for (const std::string& line : lines) {
      if (line.substr(line.find(':') + 1).starts_with(k.info_start)) found = line;
    }
    EXPECT_FALSE(found.empty()) << "nothing sent starts " << k.info_start;
    chosen.push_back(found);
  }
  if (!vantro::testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  const std::vector<vantro::testing::AprsReading> read = vantro::testing::DecodeAprs(lines);
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_FALSE(Warns(read[i].text) || read[i].text.empty()) << lines[i] << "\n" << read[i].text;
  }
  const std::vector<vantro::testing::AprsReading> kind_read = vantro::testing::DecodeAprs(chosen);
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_NE(kind_read[i].text.find(kinds[i].reading), std::string::npos) << chosen[i] << "\n"
                                                                           << kind_read[i].text;
  }
}

// Local 12:00 on 12-20 in three zones, and a New York evening that is already next year in
// UTC.
INSTANTIATE_TEST_SUITE_P(
    Zones, OnAirForms,
    ::testing::Values(ZoneCase{"new_york", "America/New_York", 12, 20, 12, 0, "201700", "12"},
                      ZoneCase{"tokyo", "Asia/Tokyo", 12, 20, 12, 0, "200300", "12"},
                      ZoneCase{"utc", "UTC", 12, 20, 12, 0, "201200", "12"},
                      ZoneCase{"new_york_new_year", "America/New_York", 12, 31, 21, 30, "010230",
                               "01"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantro::test
