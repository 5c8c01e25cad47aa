// The web view's cost, on the whole program run headless: its CPU time while the screen stands
// still, and under a paced APRS-IS feed of 300 lines a second, with one browser connected (a
// WebSocket client that reads every frame, as the page does) and, for comparison, with none
// and without the web view; and the bytes a second that browser is sent.
//
// Counters per run: cpu_percent (user + system of the program over the measured window),
// bytes_per_second (to the one browser), frames_per_second.
// VANTRO_WEB_SECONDS (15) is the measured window, VANTRO_WEB_RATE (300) the lines a second.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "common/aprs_is_feed.h"

namespace {

namespace fs = std::filesystem;
namespace beast = boost::beast;
using tcp = boost::asio::ip::tcp;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// User + system seconds the process has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Program {
  pid_t pid = -1;
  int port = 0;
};

// Starts the program headless in `dir`; with `web`, waits for its web view's port.
Program Start(const fs::path& dir, bool web) {
  int errors[2];
  if (::pipe(errors) != 0) return {};
  Program p;
  p.pid = ::fork();
  if (p.pid == 0) {
    ::dup2(errors[1], 2);
    ::close(errors[0]);
    std::vector<std::string> argv = {VANTRO_BINARY, "--headless", "--dir", dir.string()};
    if (web) argv.insert(argv.end(), {"--web", "0"});
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(errors[1]);
  std::string said;
  char buffer[256];
  while (web && said.find("/\n", said.find("web view at")) == std::string::npos) {
    const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<size_t>(n));
  }
  if (const size_t at = said.find("web view at http://127.0.0.1:"); at != std::string::npos)
    p.port = std::atoi(said.c_str() + at + 29);
  // The rest of what it says is not read: keep the pipe from filling.
  std::thread([fd = errors[0]] {
    char drain[256];
    while (::read(fd, drain, sizeof drain) > 0) {
    }
    ::close(fd);
  }).detach();
  return p;
}

void Stop(Program& p) {
  ::kill(p.pid, SIGTERM);
  int status = 0;
  ::waitpid(p.pid, &status, 0);
}

// One browser: reads every message and counts the bytes.
struct Browser {
  std::atomic<long> bytes{0};
  std::atomic<long> frames{0};
  std::thread reader;

  void Connect(int port) {
    reader = std::thread([this, port] {
      try {
        boost::asio::io_context io;
        beast::websocket::stream<tcp::socket> ws(io);
        ws.next_layer().connect(
            {boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        ws.handshake("127.0.0.1:" + std::to_string(port), "/ws");
        beast::flat_buffer buffer;
        for (;;) {
          ws.read(buffer);
          bytes += static_cast<long>(buffer.size());
          if (!ws.got_text()) ++frames;
          buffer.consume(buffer.size());
        }
      } catch (const std::exception&) {
        // The program ended.
      }
    });
  }
  ~Browser() {
    if (reader.joinable()) reader.join();
  }
};

fs::path StationDir(const std::string& name, double rate, int seconds) {
  const fs::path dir = fs::temp_directory_path() / ("vantro-bench-web-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(VANTRO_SOURCE) / "data", dir, fs::copy_options::recursive);
  fs::copy_file(fs::path(VANTRO_FIXTURES) / "config" / "CFIG65D.VNT", dir / "CFIG65D.VNT");
  std::string port = "COM2=exec:sleep 3600\n";
  if (rate > 0) {
    // Enough lines for the warm-up and the window, each 1/rate seconds after the one before.
    std::ofstream feed(dir / "feed.txt", std::ios::binary);
    for (const std::string& line : vantro::testing::Feed(static_cast<int>(rate * (seconds + 10))))
      feed << 1.0 / rate << '\t' << line << '\n';
    port = "COM2=replay:" + (dir / "feed.txt").string() + "\n";
  }
  std::ofstream(dir / "ports.cfg") << port << "STATIONS=2000\n";
  return dir;
}

// args: feed (0 idle, 1 at VANTRO_WEB_RATE), web (0 none, 1 the web view and no browser, 2 one
// browser).
void BM_WebView(benchmark::State& state) {
  const bool feed = state.range(0) != 0;
  const int web = static_cast<int>(state.range(1));
  const int seconds = EnvInt("VANTRO_WEB_SECONDS", 15);
  const double rate = feed ? EnvInt("VANTRO_WEB_RATE", 300) : 0;
  for (auto _ : state) {
    const fs::path dir =
        StationDir(std::to_string(state.range(0)) + std::to_string(web), rate, seconds);
    Program p = Start(dir, web > 0);
    Browser browser;
    if (web == 2 && p.port > 0) browser.Connect(p.port);
    std::this_thread::sleep_for(std::chrono::seconds(5));  // start-up and the first map
    const double cpu0 = CpuSeconds(p.pid);
    const long bytes0 = browser.bytes, frames0 = browser.frames;
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["cpu_percent"] = 100 * (CpuSeconds(p.pid) - cpu0) / wall;
    state.counters["bytes_per_second"] = static_cast<double>(browser.bytes - bytes0) / wall;
    state.counters["frames_per_second"] = static_cast<double>(browser.frames - frames0) / wall;
    Stop(p);
    fs::remove_all(dir);
  }
}

BENCHMARK(BM_WebView)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"feed", "web"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
