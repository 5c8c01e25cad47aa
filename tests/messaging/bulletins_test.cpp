// Bulletins: filing in text order, the B-page with its groups, the notice and the erase key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys.h"
#include "app/mainloop.h"
#include "common/screen_output.h"
#include "messaging/bulletins.h"
#include "messaging/message_fixture.h"
#include "platform/keyboard.h"

namespace vantro {
namespace {

using testing::MessageStation;

// Reads the filed bulletins in table order. Slots count from 1, so the loop runs to BulletinCount
// inclusive and leaves slot 0 alone; trimming drops the padding so that rows compare with plain
// strings.
std::vector<std::string> Table(const MessageStation& s) {
  std::vector<std::string> rows;
  for (int i = 1; i <= s.m().BulletinCount; ++i) rows.emplace_back(s.m().BulletinList[i].Trimmed());
  return rows;
}

// The four arrive out of order, and the expected table is sorted on the whole "CALL>BLNn:text"
// string, so sender comes before bulletin number. The line number "{7" is cut off before filing,
// and the older form with a single colon files the same way.
TEST(FileBulletin, KeepsTextOrderReplacesInPlaceAndIgnoresRepeats) {
  MessageStation s;
  s.Hear("W1XYZ>APRS::BLN2     :Swap meet Saturday{7");
  s.Hear("K1ABC>APRS::BLN1     :Net tonight at 8");
  s.Hear("W1XYZ>APRS::BLN1     :Club meeting Thursday");
  s.Hear("K1ABC>APRS:BLN2     :Older form bulletin");
  EXPECT_TRUE(s.Sent().empty());  // bulletins are never acknowledged
  EXPECT_EQ(s.p.decode.StatusCode, "Msg:");
  EXPECT_EQ(Table(s), (std::vector<std::string>{
                          "K1ABC>BLN1:Net tonight at 8",
                          "K1ABC>BLN2:Older form bulletin",
                          "W1XYZ>BLN1:Club meeting Thursday",
                          "W1XYZ>BLN2:Swap meet Saturday",
                      }));
  // Cleared by hand so that the next two lines heard show which of them raises the flag: an exact
  // repeat leaves it off, while new text under the same sender and number turns it on and
  // overwrites the row, leaving the count at 4.
  s.p.messaging.NewBulletin = kOff;
  s.Hear("K1ABC>APRS::BLN1     :Net tonight at 8");
  EXPECT_EQ(s.m().NewBulletin, kOff);
  s.Hear("K1ABC>APRS::BLN1     :Net moved to 9");
  EXPECT_EQ(s.m().NewBulletin, kOn);
  EXPECT_EQ(Table(s)[0], "K1ABC>BLN1:Net moved to 9");
  EXPECT_EQ(s.m().BulletinCount, 4);
}

// The senders run from K1AB upwards, one for each slot. K1AA then goes in at the front and pushes
// the last row out, which leaves K1AW at the end; K1AZ would sort behind that, so it is not filed
// at all.
TEST(FileBulletin, AFullTableDropsTheOneThatSortsLast) {
  MessageStation s;
  for (char c = 'B'; c < 'B' + kBulletinSlots; ++c)
    s.Hear(std::string("K1A") + c + ">APRS::BLN1     :From " + c);
  EXPECT_EQ(s.m().BulletinCount, kBulletinSlots);
  s.Hear("K1AA>APRS::BLN1     :Sorts first");
  EXPECT_EQ(s.m().BulletinCount, kBulletinSlots);
  EXPECT_EQ(Table(s).front(), "K1AA>BLN1:Sorts first");
  EXPECT_EQ(Table(s).back(), "K1AW>BLN1:From W");
  s.Hear("K1AZ>APRS::BLN1     :Sorts last");
  EXPECT_EQ(Table(s).back(), "K1AW>BLN1:From W");
}

TEST(FileBulletin, OwnBulletinIsFiledUnderTheOwnCallFromItsFirstSend) {
  MessageStation s;
  s.Queue("BLN3", "Field day this weekend");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":BLN3     :Field day this weekend"});
  EXPECT_EQ(Table(s), std::vector<std::string>{"N0CALL>BLN3:Field day this weekend"});
}

TEST(BulletinsPage, ListsEachSendersBulletinsAsAGroup) {
  MessageStation s;
  s.Hear("K1ABC>APRS::BLN1     :Net tonight at 8");
  s.Hear("K1ABC>APRS::BLN2     :Bring a chair");
  s.Hear("W1XYZ>APRS::BLN1     :Club meeting Thursday{12");
  RunKey(s.p, "B");
  EXPECT_EQ(s.p.core.DisplayPage, "BLTNS");
  EXPECT_EQ(s.m().NewBulletin, kOff);
  EXPECT_EQ(s.Row(2), "   BULLETINS OF GENERAL INTEREST                    alt-E to ERASE Bltns");
  EXPECT_EQ(s.Row(4), "K1ABC>BLN1:Net tonight at 8");
  EXPECT_EQ(s.Row(5), "K1ABC>BLN2:Bring a chair");
  EXPECT_EQ(s.Row(6), "");
  EXPECT_EQ(s.Row(7), "W1XYZ>BLN1:Club meeting Thursday");
  // The title bar is filled in the bulletin colour.
  const platform::Frame frame = s.tp.screen.Render();
  EXPECT_EQ(frame.pixels[5 * 640 + 4], 13);
  testing::SaveScreen(s.tp.screen, "bulletins-page");

  // Alt-E erases them all and draws the page again.
  RunKey(s.p, platform::ExtendedKey(0x12));
  EXPECT_EQ(s.m().BulletinCount, 0);
  EXPECT_EQ(s.Row(4), "");
  EXPECT_EQ(s.Row(2), "   BULLETINS OF GENERAL INTEREST                    alt-E to ERASE Bltns");
}

// The 21 bulletins need 6 gaps between 7 senders, hence 27 rows. The decision uses the gaps
// counted by the previous drawing, so the page has to be opened twice before the groups close up.
TEST(BulletinsPage, GroupsAreNotSeparatedWhenTheGapsWouldNotFit) {
  MessageStation s;
  // 21 bulletins from 7 senders: with gaps they would need 27 rows.
  for (char sender = 'A'; sender < 'H'; ++sender)
    for (int n = 1; n <= 3; ++n)
      s.Hear(std::string("K1A") + sender + ">APRS::BLN" + std::to_string(n) + "     :Text");
  RunKey(s.p, "B");
  EXPECT_EQ(s.Row(6), "K1AA>BLN3:Text");
  EXPECT_EQ(s.Row(7), "");  // the first drawing still separates: no gaps were counted yet
  RunKey(s.p, "B");
  EXPECT_EQ(s.Row(7), "K1AB>BLN1:Text");
}

// The times (since `start`) at which the notice's first tone sounded in `turns` main-loop
// turns a tenth of a second apart.
std::vector<double> NoticeTimes(MessageStation& s, int turns, double start) {
  std::vector<double> times;
  for (int turn = 0; turn < turns; ++turn) {
    // Remembering the tone count before the turn limits the search to sounds made in this turn.
    const size_t before = s.tp.speaker.tones.size();
    MainLoopTurn(s.p);
    const auto& tones = s.tp.speaker.tones;
    for (size_t i = before; i < tones.size(); ++i) {
      // The 200 tone marks the start of a notice. From there to the end of the list exactly the
      // three notice tones must follow, so any further sound in the same turn fails the check.
      if (tones[i] != std::make_pair(200.0, 3.0)) continue;
      times.push_back(s.tp.clock.SecondsSinceMidnight() - start);
      EXPECT_EQ(s.tp.screen.TextRow(1).substr(17, 25), " NEW BULLETIN! CK B-PAGE ");
      using Tones = std::vector<std::pair<double, double>>;
      const Tones notice = {{200, 3}, {700, 3}, {1500, 3}};
      EXPECT_EQ(Tones(tones.begin() + static_cast<long>(i), tones.end()), notice);
    }
    // The clock moves only after the checks, so a recorded time is that of the turn that sounded
    // the notice.
    s.tp.clock.Advance(0.1);
  }
  return times;
}

TEST(BulletinNotice, RepeatsEveryTenSecondsUntilThePageIsSeen) {
  MessageStation s;
  s.p.core.TransmitOn = kOff;
  s.Advance(60);
  s.Hear("K1ABC>APRS::BLN1     :Net tonight at 8");
  s.Hear("K1ABC>APRS::BLN1     :Net tonight at 8");  // a repeat: still one notice
  const double start = s.tp.clock.SecondsSinceMidnight();
  // 350 turns cover 35 seconds, enough for notices near 0, 10, 20 and 30 seconds.
  const std::vector<double> notices = NoticeTimes(s, 350, start);
  ASSERT_GE(notices.size(), 3u);
  EXPECT_LT(notices[0], 0.5);
  for (size_t i = 1; i < notices.size(); ++i) {
    // The upper limit leaves room for the tenth-of-a-second turns: a notice falls on the first
    // turn after the ten seconds have passed.
    EXPECT_GT(notices[i] - notices[i - 1], 10) << i;
    EXPECT_LT(notices[i] - notices[i - 1], 10.5) << i;
  }
  s.tp.keyboard.Push("B");
  MainLoopTurn(s.p);
  EXPECT_EQ(s.p.core.DisplayPage, "BLTNS");
  // Another 20 seconds, time for about two more notices had the page not been opened; row 1 must
  // be blank again too.
  EXPECT_TRUE(NoticeTimes(s, 200, start).empty());
  EXPECT_EQ(s.tp.screen.TextRow(1).substr(17, 25), std::string(25, ' '));
}

}  // namespace
}  // namespace vantro
