// Key scripts: the tokens, their errors, and playing a script into the program.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/headless/fakes.h"
#include "platform/headless/frontend.h"
#include "platform/headless/keyscript.h"

namespace vantro::platform {
namespace {

// A script's text is parsed into a list of steps, and a keyboard plays that list to the program
// one key per read, doing waits, dumps and the quit on the way. The tests check the parser by
// comparing whole steps and whole error messages. They then play scripts against a fake clock and
// screen, so that no real time passes in a wait. The later tests cover the hosts, whose idle call
// has to return early for a readable descriptor or a ready key and throws on an end signal, and
// the log that records tones while passing them on.
std::string Ext(char code) {
  return ExtendedKey(code);
}

// Case does not matter inside the brackets. Ctrl with a letter gives its place in the alphabet, so
// Ctrl-N is 14 or 0x0e. Alt gives the key's scan code, which follows the keyboard's rows: Q is
// 0x10 and A is 0x1E.
TEST(KeyScriptTest, NamedKeysGiveThePcKeyCodes) {
  struct Case {
    const char* token;
    std::string key;
  } cases[] = {
      {"<Enter>", "\r"},         {"<Esc>", "\x1b"},
      {"<Tab>", "\t"},           {"<Bksp>", "\b"},
      {"<Space>", " "},          {"<F1>", Ext(';')},
      {"<F10>", Ext('D')},       {"<Up>", Ext('H')},
      {"<Down>", Ext('P')},      {"<Left>", Ext('K')},
      {"<Right>", Ext('M')},     {"<PgUp>", Ext('I')},
      {"<PgDn>", Ext('Q')},      {"<Home>", Ext('G')},
      {"<End>", Ext('O')},       {"<Ins>", Ext('R')},
      {"<Del>", Ext('S')},       {"<Ctrl-PgUp>", Ext(static_cast<char>(0x84))},
      {"<Ctrl-PgDn>", Ext('v')}, {"<Alt-A>", Ext(0x1E)},
      {"<Alt-Q>", Ext(0x10)},    {"<Alt-M>", Ext(0x32)},
      {"<Alt-Z>", Ext(0x2C)},    {"<Ctrl-A>", "\x01"},
      {"<Ctrl-N>", "\x0e"},      {"<Ctrl-Z>", "\x1a"},
      {"<enter>", "\r"},         {"<ALT-x>", Ext(0x2D)},
  };
  for (const Case& c : cases) {
    std::string error;
    auto steps = ParseKeyScript(c.token, "t.keys", &error);
    ASSERT_TRUE(steps) << c.token << ": " << error;
    // Has to stop the test on failure, because the next line indexes the first step.
    ASSERT_EQ(steps->size(), 1u) << c.token;
    EXPECT_EQ((*steps)[0], (ScriptStep{ScriptStep::Key, c.key, 0})) << c.token;
  }
}

TEST(KeyScriptTest, PlainLinesTypeTheirCharactersAndOtherTokensBecomeSteps) {
  std::string error;
  // A line is a token only if it is bracketed at both ends. So "Hi <" and "<>x" are typed as they
  // stand, line ends are not typed, and the empty line gives no step.
  auto steps = ParseKeyScript("Hi <\r\n<wait 1.5>\n\n<shot out/a.png>\n<dump a.txt>\n<>x\n<quit>\n",
                              "s.keys", &error);
  ASSERT_TRUE(steps) << error;
  std::vector<ScriptStep> expected = {
      {ScriptStep::Key, "H", 0},      {ScriptStep::Key, "i", 0},
      {ScriptStep::Key, " ", 0},      {ScriptStep::Key, "<", 0},
      {ScriptStep::Wait, "", 1.5},    {ScriptStep::Shot, "out/a.png", 0},
      {ScriptStep::Dump, "a.txt", 0}, {ScriptStep::Key, "<", 0},
      {ScriptStep::Key, ">", 0},      {ScriptStep::Key, "x", 0},
      {ScriptStep::Quit, "", 0},
  };
  EXPECT_EQ(*steps, expected);
}

// A line that looks like a token but is not known is an error, never typed text. That is why "<>"
// alone fails here although "<>x" is typed.
TEST(KeyScriptTest, BadLinesAreNamedByFileAndLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"abc\n<Enter>\n<Foo>\n", "my.keys line 3: unknown token <Foo>"},
      {"<F11>", "my.keys line 1: unknown token <F11>"},
      {"<Ctrl-1>", "my.keys line 1: unknown token <Ctrl-1>"},
      {"<>", "my.keys line 1: unknown token <>"},
      {"x\n<wait>", "my.keys line 2: <wait SECONDS> needs a number of seconds, found \"<wait>\""},
      {"<wait soon>",
       "my.keys line 1: <wait SECONDS> needs a number of seconds, found \"<wait soon>\""},
      {"<wait -1>",
       "my.keys line 1: <wait SECONDS> needs a number of seconds, found \"<wait -1>\""},
      {"<shot>", "my.keys line 1: <shot FILE> needs a file name"},
      {"<quit now>", "my.keys line 1: unknown token <quit now>"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, "my.keys", &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // A file that can't be opened has no line to name, so the message gives the path and the
  // system's reason.
  EXPECT_FALSE(LoadKeyScript("/no/such/dir/vantro.keys", &error));
  EXPECT_EQ(error, "/no/such/dir/vantro.keys: No such file or directory");
}

TEST(ScriptKeyboardTest, PlaysKeysOneAtATimeWaitsOnTheClockDumpsAndQuits) {
  TestPlatform t;
  std::string dump = (t.dir / "now.txt").string();
  std::string error;
  auto steps = ParseKeyScript("ab\n<wait 2>\nc\n<dump " + dump + ">\n<quit>\n", "k", &error);
  ASSERT_TRUE(steps) << error;
  t.screen.PrintAt(3, 5, "SHOWN");
  ScriptKeyboard keys(std::move(*steps), t.clock, t.screen);

  // Zero means a step is ready now, a positive number is the seconds left of a wait, and a
  // negative one means the script is over.
  EXPECT_EQ(keys.NextStepIn(), 0);
  EXPECT_EQ(keys.ReadKey(), "a");
  EXPECT_EQ(keys.ReadKey(), "b");
  // The wait is counted from the read that reaches it, not from the key before it. Until it has
  // run out, reads give an empty string.
  EXPECT_EQ(keys.ReadKey(), "");  // the wait begins
  EXPECT_DOUBLE_EQ(keys.NextStepIn(), 2);
  t.clock.Advance(1.5);
  EXPECT_EQ(keys.ReadKey(), "");
  EXPECT_DOUBLE_EQ(keys.NextStepIn(), 0.5);
  t.clock.Advance(0.5);
  EXPECT_EQ(keys.ReadKey(), "c");
  // Handing out "c" does not run the step behind it. The next read does the dump and goes on to
  // the quit, which leaves by an exception.
  EXPECT_FALSE(std::filesystem::exists(dump));
  EXPECT_THROW(keys.ReadKey(), ExitRequest);
  EXPECT_TRUE(keys.finished());
  EXPECT_LT(keys.NextStepIn(), 0);

  std::ifstream in(dump, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), t.screen.TextDump());
  EXPECT_NE(text.str().find("    SHOWN"), std::string::npos);
}

TEST(ScriptKeyboardTest, AWaitCarriesOverMidnight) {
  TestPlatform t;
  // One second before midnight. Two seconds on, the time of day is 1, and a plain subtraction
  // would give 1 - 86399 = -86398 instead of 2. The third second ends the wait.
  t.clock.SetTimeOfDay(86399);
  std::string error;
  auto steps = ParseKeyScript("<wait 3>\nz", "k", &error);
  ASSERT_TRUE(steps) << error;
  ScriptKeyboard keys(std::move(*steps), t.clock, t.screen);
  EXPECT_EQ(keys.ReadKey(), "");
  t.clock.Advance(2);
  EXPECT_EQ(keys.ReadKey(), "");
  t.clock.Advance(1);
  EXPECT_EQ(keys.ReadKey(), "z");
}

TEST(HeadlessHostTest, WakesForADescriptorWithBytesAndForAReadyKey) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ASSERT_EQ(::write(pipe_fds[1], "x", 1), 1);
  HeadlessHost host;
  // The byte is in the pipe before the call, so this returns at once instead of using up its 600.
  // The -1 in the list must be passed over.
  host.Idle(600, {-1, pipe_fds[0]});  // returns because the pipe is readable
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);

  TestPlatform t;
  std::string error;
  auto steps = ParseKeyScript("k", "k", &error);
  ASSERT_TRUE(steps);
  ScriptKeyboard keys(std::move(*steps), t.clock, t.screen);
  ScriptHost scripted(host, &keys, -1);
  // With no descriptors given, only the ready key can cut this short. Idling does not consume the
  // key, as the read below shows.
  scripted.Idle(600, {});  // a key is ready
  EXPECT_EQ(keys.ReadKey(), "k");
}

// The signal asks the program for its end with the quit's saving steps; it is taken once, so
// the waits of those steps still work.
TEST(HeadlessHostTest, AnEndSignalAsksForTheSavingEndOnce) {
  // Must come before the first raise, since the default action of SIGTERM would end the test
  // process.
  int signal_fd = InstallEndSignals();
  ASSERT_GE(signal_fd, 0);
  HeadlessHost inner;
  ScriptHost host(inner, nullptr, signal_fd);
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_THROW(host.Idle(600, {}), EndRequest);
  // Would throw again if the first signal were still pending. A later signal counts as a new
  // request.
  host.Idle(0, {});
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_THROW(host.Idle(600, {}), EndRequest);
}

TEST(SoundLogTest, OneLinePerToneAndForwarded) {
  EXPECT_EQ(ToneLine(800, 4), "800 4");
  EXPECT_EQ(ToneLine(523.25, 2.5), "523.25 2.5");
  TestPlatform t;
  std::string path = (t.dir / "tones.log").string();
  {
    // The inner block destroys the log before the file is read, so its lines have been written out
    // by then.
    SoundLog log(&t.speaker);
    ASSERT_TRUE(log.Open(path));
    log.Tone(1000, 2);
    // A beep is logged as the tone 800 4, and a tone of frequency 0 gets its line too. All three
    // reach the speaker behind the log.
    log.Beep();
    log.Tone(0, 9);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1000 2\n800 4\n0 9\n");
  EXPECT_EQ(t.speaker.tones.size(), 3u);
}

}  // namespace
}  // namespace vantro::platform
