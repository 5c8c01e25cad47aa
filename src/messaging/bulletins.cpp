// Bulletins: the sorted table, the B-page and the new-bulletin notice.
#include "messaging/bulletins.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "messaging/messages.h"

namespace vantro {

namespace {

constexpr int kBulletinColour = 13;
constexpr int kWorkSlot = 24;
constexpr int kFirstRow = 4;
constexpr int kMaxUnseparated = 22;  // bulletins and group gaps that fit below the title
constexpr double kNoticePeriod = 10;
constexpr std::string_view kNotice = " NEW BULLETIN! CK B-PAGE ";

// A record begins with the sender's whole call, ">" and the bulletin's addressee; that head
// (up to the ":") names the bulletin, the part before ">" its sender.
std::string_view Head(const PositRecord& record) {
  const std::string_view text = record.view();
  return text.substr(0, text.find(':'));
}
std::string_view Sender(const PositRecord& record) {
  const std::string_view text = record.view();
  return text.substr(0, text.find('>'));
}

}  // namespace

void FileBulletin(Program& p, std::string_view field, std::string_view sender,
                  std::string_view addressee) {
  MessagingState& m = p.messaging;
  PositRecord& work = m.BulletinList[kWorkSlot];
  const std::string head =
      std::string(RightTrimmed(sender)) + ">" + std::string(RightTrimmed(addressee));
  work.Assign(head + std::string(MessageBody(MidFrom(field, 10))));

  int insert = 1;
  bool replace = false;
  for (int i = 1; i <= m.BulletinCount; ++i) {
    const PositRecord& slot = m.BulletinList[i];
    if (slot == work) return;  // heard before
    if (work.view() > slot.view()) insert = i + 1;
    if (Head(slot) == Head(work)) {
      insert = i;
      replace = true;
      break;
    }
  }
  m.NewBulletin = kOn;
  if (!replace) {
    m.BulletinCount = std::min(m.BulletinCount + 1, kBulletinSlots);
    for (int j = m.BulletinCount; j > insert; --j) m.BulletinList[j] = m.BulletinList[j - 1];
  }
  // A full table keeps the 23 that sort first.
  if (insert <= kBulletinSlots) m.BulletinList[insert] = work;
}

void ShowBulletins(Program& p) {
  MessagingState& m = p.messaging;
  CoreState& c = p.core;
  ClearTextPage(p);
  c.DisplayPage = "BLTNS";
  MessageAreaOff(p);
  // The notice is cleared first, so that the title bar is drawn over its place.
  PrintText(p, 1, 18, std::string(kNotice.size(), ' '));
  p.io.screen.Box(0, 0, 639, static_cast<int>(std::lround(2.3 * c.CharHeight)), kBulletinColour,
                  true);
  PrintText(p, 2, 3, " BULLETINS OF GENERAL INTEREST  ");
  PrintText(p, 2, 52, " alt-E to ERASE Bltns ");

  // Each sender's bulletins stand apart from the next sender's, when the gaps leave room for
  // all of them.
  const bool separate =
      c.ScreenRows == 43 || m.BulletinGapLines + m.BulletinCount <= kMaxUnseparated;
  if (separate) m.BulletinGapLines = 0;
  int row = kFirstRow;
  for (int i = 1; i <= m.BulletinCount && row <= c.ScreenRows; ++i) {
    const PositRecord& b = m.BulletinList[i];
    if (separate && i > 1 && Sender(b) != Sender(m.BulletinList[i - 1])) {
      ++row;
      ++m.BulletinGapLines;
    }
    if (row <= c.ScreenRows) PrintText(p, row++, 1, b.view());
  }
  m.NewBulletin = kOff;
  p.io.host.Present();
}

void EraseBulletins(Program& p) {
  p.messaging.BulletinCount = 0;
  ShowBulletins(p);
}

void BulletinNotice(Program& p) {
  MessagingState& m = p.messaging;
  if (!IsOn(m.NewBulletin)) {
    // The B-page was seen: a notice still standing on the map (kept on its own page) goes.
    if (p.core.DisplayPage == "MAP" &&
        p.io.screen.TextRow(1).substr(17, kNotice.size()) == kNotice) {
      PrintText(p, 1, 18, std::string(kNotice.size(), ' '));
      p.io.screen.Box(132, 0, 346, p.core.CharHeight, p.core.BackColour, false);
    }
    return;
  }
  if (Age(p, m.LastBulletinNotice) <= kNoticePeriod) return;
  PrintText(p, 1, 18, kNotice);
  p.io.screen.Box(132, 0, 346, p.core.CharHeight, kBulletinColour, false);
  if (!IsOn(p.core.BeepsOff)) {
    for (double f : {200.0, 700.0, 1500.0}) p.io.speaker.Tone(f, 3);
  }
  m.LastBulletinNotice = Clock(p);
  p.io.host.Present();
}

}  // namespace vantro
