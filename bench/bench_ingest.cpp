// Ingest of an APRS-IS feed by the whole program, beside Dire Wolf's decode_aprs on the same
// lines.  A paced feed of APRS-IS lines (40,000 by default, from 400 stations at a time that
// keep coming and going, 1,200 in all) is replayed into the real binary, headless, as the TNC
// of a station that logs and transmits as a configured station does; at the end a key script
// saves a backup, whose heard counts say how many lines the station took in.  The CPU time of
// the run (user + system, from the kernel) is divided by the lines, and set beside the CPU
// time decode_aprs takes to parse and print the same lines (the median of five runs).  A
// second run of the program for as long with no feed gives its fixed cost (start-up, map,
// idling).
//
// Counters: vantro_us_per_line (whole process), vantro_feed_us_per_line (the run less the
// run without feed), decode_aprs_us_per_line, ratio (whole process : decode_aprs), lines_lost.
// VANTRO_INGEST_LINES and VANTRO_INGEST_RATE (lines a second) change the feed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/aprs_is_feed.h"

namespace {

namespace fs = std::filesystem;
using vantro::testing::Feed;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

struct Usage {
  double cpu = 0;  // user + system seconds
  long max_rss_kb = 0;
  int status = -1;
};

// Runs a program to its end, stdin and stdout from and to the files named (empty: inherited).
Usage Run(const std::vector<std::string>& argv, const std::string& in, const std::string& out) {
  Usage u;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!in.empty()) ::dup2(::open(in.c_str(), O_RDONLY), 0);
    if (!out.empty()) ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  rusage r{};
  ::wait4(pid, &u.status, 0, &r);
  u.cpu = static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
          static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  u.max_rss_kb = r.ru_maxrss;
  return u;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A working directory with the shipped data, the test configuration (a logging, transmitting
// station) and the replayed feed as its TNC.
fs::path StationDir(const fs::path& root, const std::string& name, const fs::path& feed) {
  const fs::path dir = root / name;
  fs::create_directories(dir);
  fs::copy(fs::path(VANTRO_SOURCE) / "data", dir, fs::copy_options::recursive);
  fs::copy_file(fs::path(VANTRO_FIXTURES) / "config" / "CFIG65D.VNT", dir / "CFIG65D.VNT");
  WriteFile(dir / "ports.cfg", "COM2=replay:" + feed.string() + "\nSTATIONS=2000\n");
  return dir;
}

// The heard counts of a backup, summed over every station and hour.
long HeardInBackup(const fs::path& path, int* stations) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  long total = 0;
  *stations = 0;
  while (std::getline(in, line)) {
    if (line.rfind("h,", 0) != 0 || line.rfind("h,TIME", 0) == 0) continue;
    ++*stations;
    std::stringstream numbers(line.size() > 13 ? line.substr(13) : "");
    std::string word;
    while (numbers >> word) {
      const double n = std::atof(word.c_str());
      if (word != "," && n < 990) total += static_cast<long>(n);
    }
  }
  return total;
}

void BM_IngestBesideDecodeAprs(benchmark::State& state) {
  const int count = EnvInt("VANTRO_INGEST_LINES", 40000);
  const int rate = EnvInt("VANTRO_INGEST_RATE", 1000);
  if (::access("/usr/bin/decode_aprs", X_OK) != 0) {
    state.SkipWithError("decode_aprs is not installed");
    return;
  }
  char root_template[] = "/tmp/vantro-ingest-XXXXXX";
  const fs::path root = ::mkdtemp(root_template);
  const std::vector<std::string> lines = Feed(count);
  std::string paced, plain;
  const double step = 1.0 / rate;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first line waits until the station has started (what came before is discarded).
    paced += (i == 0 ? std::string("5") : std::to_string(step)) + "\t" + lines[i] + "\n";
    plain += lines[i] + "\n";
  }
  WriteFile(root / "feed.txt", paced);
  WriteFile(root / "plain.txt", plain);
  WriteFile(root / "empty.txt", "5\t" + lines[0] + "\n");
  const int seconds = 5 + static_cast<int>(lines.size()) / rate + 3;
  WriteFile(root / "run.keys",
            "<wait " + std::to_string(seconds) + ">\nF\nS\nVOL\n<Enter>\n<wait 2>\n<quit>\n");

  for (auto _ : state) {
    const fs::path fed = StationDir(root, "fed", root / "feed.txt");
    const fs::path idle = StationDir(root, "idle", root / "empty.txt");
    const Usage v = Run({VANTRO_BINARY, "--headless", "--dir", fed.string(), "--keys",
                         (root / "run.keys").string()},
                        "", "/dev/null");
    const Usage base = Run({VANTRO_BINARY, "--headless", "--dir", idle.string(), "--keys",
                            (root / "run.keys").string()},
                           "", "/dev/null");
    // decode_aprs takes a fraction of a second, and on a shared machine one run of it can
    // cost half as much again as the next: the median of five runs is its figure.
    std::vector<double> decodes;
    for (int i = 0; i < 5; ++i)
      decodes.push_back(
          Run({"/usr/bin/decode_aprs"}, (root / "plain.txt").string(), "/dev/null").cpu);
    std::sort(decodes.begin(), decodes.end());
    Usage d;
    d.cpu = decodes[2];
    std::printf("decode_aprs runs: %.3f %.3f %.3f %.3f %.3f s\n", decodes[0], decodes[1],
                decodes[2], decodes[3], decodes[4]);
    int stations = 0;
    const long heard = HeardInBackup(fed / "BAKS" / "VOL.BK", &stations);
    const double n = static_cast<double>(lines.size());
    state.counters["lines"] = n;
    state.counters["stations"] = stations;
    state.counters["lines_lost"] = n - static_cast<double>(heard);
    state.counters["vantro_us_per_line"] = v.cpu / n * 1e6;
    state.counters["vantro_feed_us_per_line"] = (v.cpu - base.cpu) / n * 1e6;
    state.counters["decode_aprs_us_per_line"] = d.cpu / n * 1e6;
    state.counters["ratio"] = v.cpu / d.cpu;
    state.counters["vantro_max_rss_kb"] = static_cast<double>(v.max_rss_kb);
    std::printf(
        "%zu lines at %d a second from %d stations: vantro %.3f s CPU (%.2f us a line, %.2f "
        "without its fixed %.3f s), decode_aprs %.3f s (%.2f us a line), ratio %.2f; lost %ld; "
        "exit %d\n",
        lines.size(), rate, stations, v.cpu, v.cpu / n * 1e6, (v.cpu - base.cpu) / n * 1e6,
        base.cpu, d.cpu, d.cpu / n * 1e6, v.cpu / d.cpu, static_cast<long>(n) - heard,
        WEXITSTATUS(v.status));
  }
  fs::remove_all(root);
}
BENCHMARK(BM_IngestBesideDecodeAprs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
