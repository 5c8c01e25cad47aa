// The whole program run headless from the command line, as a user or a script runs it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/morse_decode.h"
#include "platform/headless/fakes.h"
#include "platform/options.h"
#include "platform/surface.h"

namespace vantro::platform {
namespace {

namespace fs = std::filesystem;

// The program sits beside the test output folder in the build directory.
fs::path ProgramPath() {
  return fs::path(VANTRO_TEST_OUTPUT).parent_path() / "vantro";
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Result {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string errors;
};

// Changes to the environment of the program: a name and its value, or no value to unset it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs the program with `args`, its error output caught in a file; `after_start` runs while it
// is running (given its process id).
Result RunProgram(const std::vector<std::string>& args, const fs::path& scratch,
                  void (*after_start)(pid_t) = nullptr, const Environment& env = {}) {
  fs::path errors = scratch / "stderr.txt";
  pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::vector<char*> argv;
    std::string program = ProgramPath().string();
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* err = std::freopen(errors.c_str(), "w", stderr);
    (void)err;
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (after_start != nullptr) after_start(pid);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Result r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.errors = Slurp(errors);
  return r;
}

// Waits until the process runs the program (not the test's own copy before exec, which has the
// test's handlers) and has its handler for `signal` in place, so the signal is not sent before
// the program can take it.
void WaitUntilCatching(pid_t pid, int signal) {
  std::string proc = "/proc/" + std::to_string(pid);
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    std::error_code ec;
    if (fs::read_symlink(proc + "/exe", ec) == fs::canonical(ProgramPath(), ec)) {
      std::ifstream status(proc + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        if (mask & (1ULL << (signal - 1))) return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built: " << ProgramPath();
    work_ = t_.dir / "station";
    fs::create_directories(work_);
  }
  TestPlatform t_;
  fs::path work_;
};

TEST_F(ProgramRun, KeyScriptRunEndsNormallyAndWritesTheScreenFiles) {
  fs::path keys = t_.dir / "run.keys";
  fs::path mid = t_.dir / "mid.txt";
  fs::path mid_png = t_.dir / "mid.png";
  std::ofstream(keys) << "<wait 0.3>\n<dump " << mid.string() << ">\n<shot " << mid_png.string()
                      << ">\n<Esc>\n<quit>\n";
  fs::path png = t_.dir / "end.png";
  fs::path dump = t_.dir / "end.txt";
  fs::path tones = t_.dir / "tones.log";
  Result r = RunProgram(
      {"--headless", "--dir", work_.string(), "--port", "COM1=/dev/null", "--keys", keys.string(),
       "--screenshot", png.string(), "--text-dump", dump.string(), "--sound-log", tones.string()},
      t_.dir);
  EXPECT_EQ(r.status, 0) << r.errors;

  std::string text = Slurp(dump);
  std::istringstream lines(text);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    ++rows;
    EXPECT_EQ(line.size(), 80u) << "row " << rows;
  }
  EXPECT_TRUE(rows == 25 || rows == 43) << rows;
  EXPECT_EQ(Slurp(mid).size() % 81, 0u);
  auto frame = ReadPng(png.string());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 350);
  EXPECT_TRUE(ReadPng(mid_png.string()));
  EXPECT_TRUE(fs::exists(tones));
}

TEST_F(ProgramRun, CgaDisplayGivesThe200LineScreen) {
  fs::path keys = t_.dir / "quit.keys";
  std::ofstream(keys) << "<quit>\n";
  fs::path png = t_.dir / "cga.png";
  Result r = RunProgram({"--headless", "--display", "cga", "--dir", work_.string(), "--keys",
                         keys.string(), "--screenshot", png.string()},
                        t_.dir);
  EXPECT_EQ(r.status, 0) << r.errors;
  auto frame = ReadPng(png.string());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->height, 200);
}

TEST_F(ProgramRun, ABadKeyScriptStopsBeforeStartWithFileAndLine) {
  fs::path keys = t_.dir / "bad.keys";
  std::ofstream(keys) << "hello\n<Entr>\n";
  Result r = RunProgram({"--headless", "--dir", work_.string(), "--keys", keys.string()}, t_.dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find(keys.string() + " line 2: unknown token <Entr>"), std::string::npos)
      << r.errors;
  r = RunProgram({"--headless", "--keys", (t_.dir / "missing.keys").string()}, t_.dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("missing.keys: No such file or directory"), std::string::npos);
  r = RunProgram({"--bogus"}, t_.dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("unknown option --bogus"), std::string::npos);
}

// A station with a configuration and the small fixture maps, and RESTORE.TNC.
void PrepareStation(const fs::path& work) {
  const fs::path fixtures(VANTRO_FIXTURES);
  fs::copy(fixtures / "maps", work, fs::copy_options::recursive);
  fs::create_directories(work / "BAKS");
  std::ifstream in(fixtures / "config" / "CFIG65D.VNT", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  lines[2] = "MAPLIST.VNT\r";  // the fixture maps
  lines[17] = " 0 \r";         // no GPS
  lines[20] = " 0 \r";         // no shared port
  std::ofstream out(work / "CFIG65D.VNT", std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
  std::ofstream(work / "RESTORE.TNC", std::ios::binary) << "note\r\nECHO ON\r\n";
}

TEST_F(ProgramRun, TermSignalEndsAHeadlessRunNormally) {
  PrepareStation(work_);
  fs::path dump = t_.dir / "end.txt";
  Result r = RunProgram({"--headless", "--dir", work_.string(), "--port", "COM2=exec:sleep 600",
                         "--text-dump", dump.string()},
                        t_.dir, [](pid_t pid) {
                          WaitUntilCatching(pid, SIGTERM);
                          ::kill(pid, SIGTERM);
                        });
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dump));
}

void StopIfStillRunning(pid_t pid);

// Two runs on one working directory would write over each other's staged backup: the second
// is refused with a message naming the directory.  The first run's hold ends with it, also
// when it is killed.
TEST_F(ProgramRun, ASecondRunOnTheSameDirectoryIsRefused) {
  PrepareStation(work_);
  static fs::path work, scratch;
  static Result second;
  work = work_;
  scratch = t_.dir / "second";
  fs::create_directories(scratch);
  Result first = RunProgram({"--headless", "--dir", work_.string()}, t_.dir, [](pid_t pid) {
    WaitUntilCatching(pid, SIGTERM);
    second = RunProgram({"--headless", "--dir", work.string()}, scratch, StopIfStillRunning);
    ::kill(pid, SIGTERM);
  });
  EXPECT_EQ(first.status, 0) << first.errors;
  EXPECT_NE(second.status, 0);
  EXPECT_NE(second.errors.find("already running"), std::string::npos) << second.errors;
  EXPECT_NE(second.errors.find(work_.string()), std::string::npos) << second.errors;

  Result killed = RunProgram({"--headless", "--dir", work_.string()}, t_.dir, [](pid_t pid) {
    WaitUntilCatching(pid, SIGTERM);
    ::kill(pid, SIGKILL);
  });
  EXPECT_EQ(killed.status, -1);
  Result after = RunProgram({"--headless", "--dir", work_.string()}, t_.dir, [](pid_t pid) {
    WaitUntilCatching(pid, SIGTERM);
    ::kill(pid, SIGTERM);
  });
  EXPECT_EQ(after.status, 0) << after.errors;
}

// The station's TNC (COM2): a shell script that sends one station's position report, notes
// that it did, and records what the program writes to it.
std::string ScriptTnc(const fs::path& dir) {
  // Sent for a few seconds, so that it comes after the start-up has discarded what the TNC
  // said while it was set up.
  return "COM2=exec:for i in 1 2 3 4 5; do sleep 1; "
         "printf 'W3ADO-1>APRS:!3858.00N/07630.00W-on the air\\r'; done; touch " +
         (dir / "sent").string() + "; cat > " + (dir / "tnc.log").string();
}

// Nobody can answer the first-time set-up of a station without a configuration when no
// window opens and no key script types: the program says so, and how, and ends.
struct NoAnswersCase {
  const char* name;
  std::vector<std::string> args;
  bool says_no_display;
  friend void PrintTo(const NoAnswersCase& c, std::ostream* os) { *os << c.name; }
};

class NoAnswers : public ::testing::TestWithParam<NoAnswersCase> {};

// A program that would wait for ever is stopped after a while, so the test fails, not hangs.
void StopIfStillRunning(pid_t pid) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    stat >> id >> name >> state;
    if (!stat || state == "Z") return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
}

TEST_P(NoAnswers, SaysWhyAndEndsWithAFailure) {
  if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built: " << ProgramPath();
  TestPlatform t;
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--dir", (t.dir / "station").string()});
  Result r = RunProgram(args, t.dir, StopIfStillRunning,
                        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.errors.find("no configuration file"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("--keys"), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("XDG_RUNTIME_DIR"), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("no display") != std::string::npos, GetParam().says_no_display)
      << r.errors;
}

INSTANTIATE_TEST_SUITE_P(Runs, NoAnswers,
                         ::testing::Values(NoAnswersCase{"no_display", {}, true},
                                           NoAnswersCase{"headless", {"--headless"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An X server of its own for a windowed run, stopped when the test ends. Xvfb chooses a free
// display and tells its number on a pipe, so test runs side by side never ask for the same
// one. It writes the number and the newline in two writes: the pipe stays open until the
// newline has come, since a server whose second write meets a closed pipe gives up ("Cannot
// write display number"). A start that still fails (another server took the number between
// Xvfb's choice and its lock) is tried again.
class OwnXServer {
 public:
  OwnXServer() {
    for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
      if (!Start()) Stop();
    }
  }
  ~OwnXServer() { Stop(); }
  const std::string& display() const { return display_; }

 private:
  bool Start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    const std::string number = ReadLine(fds[0]);
    ::close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  // The display number up to its newline; empty when the server ends or is silent too long.
  static std::string ReadLine(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[16];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) return {};
      text.append(chunk, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
  }

  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A window opens without a sound card: the sound system's complaints stay off the terminal,
// and at most one line says that the program runs without sound.
TEST_F(ProgramRun, WindowWithoutSoundStartsQuietly) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  OwnXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  PrepareStation(work_);
  fs::path keys = t_.dir / "quit.keys";
  std::ofstream(keys) << "<wait 1>\n<quit>\n";
  Result r = RunProgram(
      {"--dir", work_.string(), "--port", "COM2=exec:sleep 600", "--keys", keys.string()}, t_.dir,
      StopIfStillRunning,
      {{"DISPLAY", x.display()},
       {"WAYLAND_DISPLAY", std::nullopt},
       // The desktop libraries keep a little memory to the end on purpose.
       {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors.find("ALSA"), std::string::npos) << r.errors;
  const auto lines = std::count(r.errors.begin(), r.errors.end(), '\n');
  EXPECT_LE(lines, 1) << r.errors;
  if (lines == 1) {
    EXPECT_EQ(r.errors, "vantro: no sound device; running without sound\n");
  }
}

// A recorded session plays whole: its first lines, due at once, arrive after the start-up
// has discarded what the TNC said while it was set up, not before.
TEST_F(ProgramRun, ReplayPlaysFromItsFirstLine) {
  PrepareStation(work_);
  fs::path session = t_.dir / "session.log";
  std::ofstream(session) << "W3ADO-1>APRS:!3858.00N/07630.00W-first line\n"
                         << "1\tKB3XYZ-9>APRS:!3901.20N/07633.10W>second line\n";
  fs::path keys = t_.dir / "latest.keys";
  fs::path dump = t_.dir / "latest.txt";
  std::ofstream(keys) << "<wait 2>\nL\n<dump " << dump.string() << ">\n<quit>\n";
  Result r = RunProgram({"--headless", "--dir", work_.string(), "--port",
                         "COM2=replay:" + session.string(), "--keys", keys.string()},
                        t_.dir);
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::string latest = Slurp(dump);
  EXPECT_NE(latest.find("W3ADO-1"), std::string::npos) << latest;
  EXPECT_NE(latest.find("KB3XYZ-9"), std::string::npos) << latest;
}

TEST_F(ProgramRun, TermSignalSavesTheBackupAndRestoresTheTnc) {
  PrepareStation(work_);
  static fs::path sent;
  sent = t_.dir / "sent";
  Result r = RunProgram(
      {"--headless", "--dir", work_.string(), "--port", ScriptTnc(t_.dir)}, t_.dir, [](pid_t pid) {
        WaitUntilCatching(pid, SIGTERM);
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(sent) && std::chrono::steady_clock::now() < give_up)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(pid, SIGTERM);
      });
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::string backup = Slurp(work_ / "BAKS" / "BACKUP.BK");
  EXPECT_NE(backup.find("p,W3ADO-1"), std::string::npos) << backup;
  const std::string tnc = Slurp(t_.dir / "tnc.log");
  EXPECT_NE(tnc.find("B E 120\rECHO ON\rALFD ON\r"), std::string::npos) << tnc;
}

// A key script's answer to the start-up offer of a backup that holds stations, and whether the
// stations were then in the latest list.
struct OfferAnswer {
  const char* name;
  const char* keys;  // the script's lines before it shows the latest list
  bool loaded;
  friend void PrintTo(const OfferAnswer& a, std::ostream* os) { *os << a.name; }
};

class ProgramRunOffer : public ProgramRun, public ::testing::WithParamInterface<OfferAnswer> {};

TEST_P(ProgramRunOffer, AKeyScriptAnswersTheOfferOfTheLastStations) {
  PrepareStation(work_);
  std::ofstream(work_ / "BAKS" / "BACKUP.BK", std::ios::binary)
      << "c, 38.98 , 76.49 , 32 \r\n"
         "l,N0CALL-9  191530 >own status\r\n"
         "l,W3ADO-1   032114 first station\r\n"
         "l,KB3XYZ-9  032114 second station\r\n";
  const fs::path offer = t_.dir / "offer.txt";
  const fs::path latest = t_.dir / "latest.txt";
  fs::path keys = t_.dir / "offer.keys";
  std::ofstream(keys) << "<dump " << offer.string() << ">\n"
                      << GetParam().keys << "\nL\n<dump " << latest.string() << ">\n<quit>\n";
  Result r = RunProgram({"--headless", "--dir", work_.string(), "--keys", keys.string()}, t_.dir);
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::string asked = Slurp(offer);
  EXPECT_NE(asked.find("BACKUP.BK holds 2 stations heard, saved "), std::string::npos) << asked;
  EXPECT_NE(asked.find("Load these stations (Y/n, N starts empty) ?"), std::string::npos) << asked;
  const std::string shown = Slurp(latest);
  EXPECT_EQ(shown.find("W3ADO-1") != std::string::npos, GetParam().loaded) << shown;
  EXPECT_EQ(shown.find("KB3XYZ-9") != std::string::npos, GetParam().loaded) << shown;
}

INSTANTIATE_TEST_SUITE_P(Answers, ProgramRunOffer,
                         ::testing::Values(OfferAnswer{"enter_loads", "<Enter>", true},
                                           OfferAnswer{"y_loads", "y", true},
                                           OfferAnswer{"n_starts_empty", "n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The station of PrepareStation as N0CALL, with sounds on and Morse at 20 words a minute,
// and a key script that sends the test ident (CONTROLS W T).
void PrepareCwStation(const fs::path& work, const fs::path& keys) {
  PrepareStation(work);
  std::istringstream config(Slurp(work / "CFIG65D.VNT"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(config, line);) lines.push_back(line);
  for (int i : {0, 1}) lines[i].replace(0, 9, "N0CALL   ");
  lines[38] = " 0 \r";   // BeepsOff
  lines[41] = " 20 \r";  // CwSpeed
  std::ofstream out(work / "CFIG65D.VNT", std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
  std::ofstream(keys) << "<wait 0.5>\nC\nW\nT\n<wait 0.5>\n<quit>\n";
}

// The CW test ident, recorded by --sound-wav at the time it sounds and heard back by
// multimon-ng.
TEST_F(ProgramRun, TheCwTestIdentIsInTheSoundRecording) {
  if (!vantro::testing::MorseDecoderAvailable())
    GTEST_SKIP() << "multimon-ng or sox is not installed";
  fs::path keys = t_.dir / "cw.keys";
  PrepareCwStation(work_, keys);
  fs::path wav = t_.dir / "cw.wav";
  Result r = RunProgram({"--headless", "--dir", work_.string(), "--port", "COM2=/dev/null",
                         "--keys", keys.string(), "--sound-wav", wav.string()},
                        t_.dir);
  EXPECT_EQ(r.status, 0) << r.errors;
  std::optional<std::string> heard = vantro::testing::DecodeMorseWav(wav.string());
  ASSERT_TRUE(heard) << "sox or multimon-ng failed on " << wav;
  EXPECT_NE(heard->find("TEST DE N0CALL"), std::string::npos) << *heard;
}

// The desktop front end plays the same ident through SDL audio: SDL's disk driver writes what
// the sound card would have been given (22050 samples a second, as the speaker asks), and
// multimon-ng hears it.  The window is SDL's off-screen one.
TEST_F(ProgramRun, TheDesktopPlaysTheCwTestIdentThroughSdlAudio) {
  if (!vantro::testing::MorseDecoderAvailable())
    GTEST_SKIP() << "multimon-ng or sox is not installed";
  fs::path keys = t_.dir / "cw.keys";
  PrepareCwStation(work_, keys);
  fs::path played = t_.dir / "played.raw";
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  // SDL's video and audio driver libraries leave allocations behind at exit, which the leak
  // checker of a sanitizer build would turn into a failing exit status.
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  Result r = RunProgram(
      {"--dir", work_.string(), "--port", "COM2=/dev/null", "--keys", keys.string()}, t_.dir);
  for (const char* name :
       {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "ASAN_OPTIONS"})
    ::unsetenv(name);
  EXPECT_EQ(r.status, 0) << r.errors;
  ASSERT_GT(fs::file_size(played), 0u) << "no window or no audio: " << r.errors;
  EXPECT_EQ(r.errors.find("running headless"), std::string::npos) << r.errors;
  // The disk driver writes raw samples; multimon-ng reads them as they are.
  std::optional<std::string> heard = vantro::testing::DecodeMorseRaw(played.string());
  ASSERT_TRUE(heard) << "multimon-ng failed on " << played;
  EXPECT_NE(heard->find("TEST DE N0CALL"), std::string::npos) << *heard;
}

}  // namespace
}  // namespace vantro::platform
