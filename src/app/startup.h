// Start-up.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vantro {

struct Program;
struct HeldBackup;

// Runs the start-up sequence, then the main loop.  Returns only by a platform::ExitRequest
// (thrown by ProgramEnd or a key script's <quit>), which the caller catches.  The end the
// operating system asks for (platform::EndRequest) while the main loop runs saves as the quit
// does, without its questions; during the start-up it reaches the caller.
void Startup(Program& p, std::string_view command_line);

// Hands the floor its duties while it waits (core's FloorDuties): keeping heard TNC characters,
// a mouse click as a menu answer.  The start-up sequence does it first.
void HandFloorDuties(Program& p);

// The start-up sequence up to the first turn of the main loop: display probes, built-in
// defaults, configuration or first-time set-up, map list, ports and TNC, first screen.
void StartupSequence(Program& p, std::string_view command_line);

// The question of the start-up offer; Enter, a time-out or any key but N (or Esc) loads.
constexpr std::string_view kBackupOfferQuestion = "Load these stations (Y/n, N starts empty)";

// When a backup was saved, in words: "today at 18:42", "yesterday at 18:42", else
// "on 2026-12-17 at 18:42".
std::string SavedWhenText(const platform::CivilTime& saved, const platform::CivilTime& now);

// What the offer says a backup holds: "BACKUP1.BK holds 212 stations heard, saved ...".
std::string BackupOfferText(const HeldBackup& held, const platform::CivilTime& now);

// At start-up: offers the newest quit backup that holds stations (as NewestBackupWithStations
// finds it) and loads it in place of the empty lists unless the operator says no.  Asks nothing
// when no backup holds stations.  True when it loaded one.
bool OfferNewestBackup(Program& p);

// "\CFIG65D." and the extension the command line gives: the (up to) three characters after its
// first "/", else "VNT".
std::string ConfigFileNameFor(std::string_view command_line);

}  // namespace vantro
