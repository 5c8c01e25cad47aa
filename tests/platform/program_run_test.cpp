// The whole program run headless from the command line, as a user or a script runs it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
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

// Runs the program with `args`, its error output caught in a file; `after_start` runs while it
// is running (given its process id).
Result RunProgram(const std::vector<std::string>& args, const fs::path& scratch,
                  void (*after_start)(pid_t) = nullptr) {
  fs::path errors = scratch / "stderr.txt";
  pid_t pid = ::fork();
  if (pid == 0) {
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

TEST_F(ProgramRun, TermSignalEndsAHeadlessRunNormally) {
  fs::path dump = t_.dir / "end.txt";
  Result r = RunProgram({"--headless", "--dir", work_.string(), "--text-dump", dump.string()},
                        t_.dir, [](pid_t pid) {
                          WaitUntilCatching(pid, SIGTERM);
                          ::kill(pid, SIGTERM);
                        });
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dump));
}

// A configured station N0CALL in the working folder, with sounds on and Morse at 20 words a
// minute, answering CONTROLS W T with the test ident.
void PrepareCwStation(const fs::path& work, const fs::path& keys) {
  std::string error;
  ASSERT_TRUE(PrepareWorkingDir(work, FindTemplateDir(""), &error)) << error;
  std::istringstream config(Slurp(std::string(VANTRO_FIXTURES) + "/config/CFIG65D.VNT"));
  std::ofstream out(work / "CFIG65D.VNT", std::ios::binary);
  std::string line;
  for (int n = 1; std::getline(config, line); ++n) {
    if (n <= 2) line.replace(0, 9, "N0CALL   ");
    if (n == 39) line = " 0 \r";   // BeepsOff
    if (n == 42) line = " 20 \r";  // CwSpeed
    out << line << "\n";
  }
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
