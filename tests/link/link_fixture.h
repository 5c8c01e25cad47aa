// Pieces the link tests share: a time the test moves, a connector whose attempts the test
// decides, and a program on the fakes with a link channel as its TNC.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/station.h"
#include "core/program.h"
#include "platform/headless/fakes.h"
#include "platform/link/channel.h"
#include "platform/link/connect.h"

namespace vantro::linktest {

// A connector whose attempts end as the test says: each attempt takes the next outcome, a
// reason to fail or (an empty reason) a fresh loopback stream the test can feed and read.
class ScriptedConnector : public platform::link::Connector {
 public:
  struct Shared {
    std::deque<std::string> outcomes;  // "" opens, anything else fails with that reason
    int attempts = 0;
    platform::LoopbackChannel* stream = nullptr;  // the last stream opened, owned by the link
  };
  explicit ScriptedConnector(Shared& shared) : s_(shared) {}
  void Begin() override { ++s_.attempts; }
  std::unique_ptr<platform::SerialChannel> Continue(std::string* failure) override {
    std::string outcome = "refused";
    if (!s_.outcomes.empty()) {
      outcome = s_.outcomes.front();
      s_.outcomes.pop_front();
    }
    if (!outcome.empty()) {
      *failure = outcome;
      return nullptr;
    }
    auto stream = std::make_unique<platform::LoopbackChannel>(platform::link::kStreamBuffer);
    s_.stream = stream.get();
    return stream;
  }

 private:
  Shared& s_;
};

// A link channel on a scripted connector and a time the test moves.
struct ScriptedLink {
  explicit ScriptedLink(std::unique_ptr<platform::link::LinkProtocol> protocol,
                        std::deque<std::string> outcomes = {""}, size_t buffer = 2048) {
    shared.outcomes = std::move(outcomes);
    channel = std::make_unique<platform::link::LinkChannel>(
        "test", std::make_unique<ScriptedConnector>(shared), std::move(protocol), buffer,
        [this] { return now; });
  }
  // Everything the program could read now.
  std::string ReadAll() { return channel->Read(channel->Waiting()); }

  double now = 1000;
  ScriptedConnector::Shared shared;
  std::unique_ptr<platform::link::LinkChannel> channel;
};

// The program's report of a link, without the padding.
inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A program on the fakes, with the settings InitTnc and the transmission pass use, an own
// station at 49°03.50'N 72°01.75'W and a channel as its TNC.
struct LinkStation : testing::Station {
  LinkStation() : Station({.dir = testing::Dir::kEmpty}) {
    CoreState& c = p.core;
    c.TncEnabled = kOn;
    c.MyCall = "N0CALL-5 ";
    c.UnprotoPath = "WIDE1-1,WIDE2-1";
    c.MaxPacketPeriod = 750;
    c.DisplayPage = "OTHR";
    c.TransmitOn = kOn;
    p.tables.PositsList[0].Assign("N0CALL-5  201200 @201200/4903.50N/07201.75W-Test station");
    p.tables.LatestList[0].Assign("N0CALL-5  201200 @201200/VANTRO link test");
  }
  void Attach(std::unique_ptr<platform::SerialChannel> channel) {
    p.ports.tnc = std::move(channel);
  }
};

inline std::filesystem::path OutputPath(const std::string& name) {
  std::filesystem::path dir = VANTRO_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace vantro::linktest
