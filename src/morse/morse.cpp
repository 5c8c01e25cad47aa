// Morse sending on the speaker.
#include "morse/morse.h"

#include "core/display.h"
#include "core/program.h"
#include "core/waits.h"
#include "platform/text.h"

namespace vantro {

namespace {

constexpr std::string_view kSendingCw = " Paused - Sending CW";
constexpr int kNoticeColour = 14;
// Added to the single silent unit that already separates elements inside a table entry, so "E"
// gives one tone unit and three silent ones.
constexpr int kCharacterGap = 3;  // silent units after every character

// Linear search on the first character of each entry; the pointer refers into MorseTable itself.
// front() needs a non-empty entry, so the array size must match the number of entries listed.
const std::string_view* FindEntry(char c) {
  for (const std::string_view& entry : MorseTable) {
    if (entry.front() == c) return &entry;
  }
  return nullptr;
}

}  // namespace

const std::array<std::string_view, 42> MorseTable = {
    "         ",
    "A- ---",
    "B--- - - -",
    "C--- - --- -",
    "D--- - -",
    "E-",
    "F- - --- -",
    "G--- --- -",
    "H- - - -",
    "I- -",
    "J- --- --- ---",
    "K--- - ---",
    "L- --- - -",
    "M--- ---",
    "N--- -",
    "O--- --- ---",
    "P- --- --- -",
    "Q--- --- - ---",
    "R- --- -",
    "S- - -",
    "T---",
    "U- - ---",
    "V- - - ---",
    "W- --- ---",
    "X--- - - ---",
    "Y--- - --- ---",
    "Z--- --- - -",
    ".- --- - --- - ---",
    ",--- --- - - --- ---",
    "=--- - - - ---",
    "/--- - - --- -",
    "1- --- --- --- ---",
    "2- - --- --- ---",
    "3- - - --- ---",
    "4- - - - ---",
    "5- - - - -",
    "6--- - - - -",
    "7--- --- - - -",
    "8--- --- --- - -",
    "9--- --- --- --- -",
    "0--- --- --- --- ---",
    "?- - --- --- - -",
};

// At 5 words per minute a unit is 15 / 5 = 3 ticks, about 0.16 s; a speed of zero must be ruled
// out by the caller.
double MorseUnitTicks(double cw_speed) {
  return 15 / cw_speed;
}

std::vector<bool> MorseUnits(std::string_view text) {
  std::vector<bool> units;
  for (char c : Upper(text)) {
    const std::string_view* entry = FindEntry(c);
    if (entry == nullptr) continue;
    // substr(1) drops the key character. "A- ---" yields tone, silence, three tones, then the gap:
    // 8 units.
    for (char element : entry->substr(1)) units.push_back(element == '-');
    units.insert(units.end(), kCharacterGap, false);
  }
  return units;
}

void SendMorse(Program& p, std::string_view text) {
  CoreState& c = p.core;
  ShowNotice(p, kSendingCw, kNoticeColour);
  p.io.host.Present();
  // Written as a negation so that a NaN speed is raised too. The new value stays in the core
  // state, even when the BeepsOff return follows.
  if (!(c.CwSpeed >= kSlowestCwSpeed)) c.CwSpeed = kSlowestCwSpeed;
  if (IsOn(c.BeepsOff)) return;
  const double unit = MorseUnitTicks(c.CwSpeed);
  const std::vector<bool> units = MorseUnits(text);
  for (bool tone : units) p.io.speaker.Tone(tone ? kMorseTone : kMorseSilence, unit);
  // The tones play in the background; the program waits until the last one has sounded.
  if (!units.empty()) Wait(p, static_cast<double>(units.size()) * unit / platform::kTicksPerSecond);
}

}  // namespace vantro
