// Serial channels: one interface over several transports, chosen by a port spec.
//
//   /dev/ttyUSB0      a real device (termios 8-N-1, no handshake waits, DTR/RTS by ioctl)
//   exec:COMMAND      a child process on a pseudo-terminal
//   tcp:HOST:PORT     a byte stream
//   replay:FILE       a recorded stream of lines, "[DELAY<TAB>]LINE", each sent with a CR
//   kiss:, kiss-tcp:, agw:, aprs-is:   a link behind an emulated TNC-2 (platform/link/open.h)
//   gpsd:[HOST[:PORT]]                 gpsd's NMEA sentences, as from a serial GPS
//
// Received bytes go into a receive buffer of fixed size (2048 for the TNC, 1024 for a device,
// kStreamBufferSize for a transport that is not a serial device); when it fills, the overflow
// is reported once and the extra bytes are dropped.  The receive
// path reads only what is waiting and never knows which transport it talks to.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/link/ax25.h"
#include "platform/link/settings.h"
#include "platform/web/settings.h"

namespace vantro::platform {

class Clock;

// The receive buffer of a network link, a child process or a recording.
constexpr size_t kStreamBufferSize = 256 * 1024;

// Modem-control register bits.
constexpr int kMcrDtr = 1;
constexpr int kMcrRts = 2;

class SerialChannel {
 public:
  explicit SerialChannel(size_t buffer_size) : buffer_size_(buffer_size) {}
  virtual ~SerialChannel() = default;
  SerialChannel(const SerialChannel&) = delete;
  SerialChannel& operator=(const SerialChannel&) = delete;

  // Characters received and not yet read (takes in what the transport has first).
  int Waiting();
  // Up to n of the waiting characters.
  std::string Read(int n);
  void Write(std::string_view text);
  virtual int ReadMcr() { return mcr_; }
  virtual void WriteMcr(int value) { mcr_ = value; }

  // True once after received bytes were dropped because the buffer was full.
  bool TakeOverflow();
  // A report of what went wrong on the transport ("device disappeared", "peer closed"), once.
  std::string TakeError();
  // True once after the transport lost its device (an I/O error) and began to get it back by
  // itself; the channel stays open meanwhile.  The program treats it as error 57.
  bool TakeIoError();
  bool closed() const { return closed_; }
  // A descriptor that becomes readable when new bytes arrive (-1 when there is none).
  virtual int PollFd() const { return -1; }
  // Seconds until the transport has something scheduled (a replay line), or a negative value.
  virtual double NextEventIn() const { return -1; }
  // True when the TNC behind the channel is the program's own emulation of one (the links to
  // Dire Wolf, KISS and APRS-IS): it keeps nothing, such as a beacon, after the program ends.
  virtual bool EmulatedTnc() const { return false; }
  // True when the channel is a feed from the APRS-IS network, not a radio channel: notices
  // about digipeaters and a busy frequency mean nothing there.
  virtual bool NetworkFeed() const { return false; }
  // The program is ready for what the port sends (its start-up is done): a recorded stream
  // starts playing now.
  virtual void Start() {}
  // The packets heard since the last call, as data (source, destination, path as heard,
  // information field untouched); only links that decode frames themselves have them.
  virtual std::vector<link::Heard> TakeHeardPackets() { return {}; }
  // Sends a line of a network feed as it stands (an APRS-IS line with its own path); false
  // when this channel cannot send one now.
  virtual bool SendLine(std::string_view /*line*/) { return false; }

 protected:
  // Moves what the transport has received into the buffer with Deliver().
  virtual void Pump() = 0;
  virtual void Send(std::string_view bytes) = 0;
  void Deliver(std::string_view bytes);
  void ReportError(const std::string& text);
  void MarkClosed(const std::string& why);
  // The device was lost and is being got back: an I/O error for the program, `text` for the
  // operator.
  void ReportIoError(const std::string& text);

  int mcr_ = kMcrDtr | kMcrRts;

 private:
  size_t Buffered() const { return buffer_.size() - head_; }

  size_t buffer_size_;
  std::string buffer_;  // received bytes; those before head_ have been read
  size_t head_ = 0;
  bool overflow_ = false;
  bool dropping_ = false;  // bytes were dropped since the buffer last had room
  bool closed_ = false;
  bool io_error_ = false;
  std::string error_;
};

// Opens a channel from a port spec at a speed.  On failure returns null and sets *error to a
// message for the operator.  `clock` paces replay streams; `links` holds the settings of the
// network links (the APRS-IS passcode and filter).
std::unique_ptr<SerialChannel> OpenChannel(const std::string& spec, int baud, size_t buffer_size,
                                           const Clock& clock, std::string* error,
                                           const link::LinkSettings& links = {});

// The port names "COM1:" to "COM4:" mapped to port specs.  Defaults are /dev/ttyS0 to
// /dev/ttyS3; a ports file ("COM1=/dev/ttyUSB0", one a line) and --port options override.
class PortMap {
 public:
  PortMap();
  // Reads a ports file; a missing file is fine.  Returns false (and *error) on a bad line.
  bool LoadFile(const std::string& path, std::string* error);
  // "COM1=SPEC" or "COM1:=SPEC"; false when malformed.
  bool SetFromOption(std::string_view option);
  // The same for a command-line option, which also wins over the file when it is read again.
  bool Override(std::string_view option);
  // Reads the ports file of the last LoadFile again (after the set-up rewrote it), with the
  // command line's overrides over it.  On a bad line the map stays as it was.
  bool Reload(std::string* error);
  // "COM1:" (or "COM1") -> spec; empty when the name is not a COM port.
  std::string SpecFor(std::string_view port_name) const;
  // The link settings read from the ports file ("APRSIS_PASSCODE=", "APRSIS_FILTER=").
  const link::LinkSettings& link_settings() const { return links_; }
  // "STATIONS=N": how many stations the lists hold; 0 when the file does not say.
  int station_capacity() const { return station_capacity_; }
  // "LOG_DAYS=N": how many days the history and beacon-log files are kept (0: all of them);
  // -1 when the file does not say.
  int log_days() const { return log_days_; }
  // The web view's address and passwords ("WEB=", "WEB_PASSWORD=", "WEB_VIEW_PASSWORD=").
  const web::WebSettings& web_settings() const { return web_; }

 private:
  std::map<int, std::string> specs_;
  link::LinkSettings links_;
  web::WebSettings web_;
  int station_capacity_ = 0;
  int log_days_ = -1;
  std::string path_;
  std::vector<std::string> overrides_;
};

// A ports file's text with settings changed: each KEY's line ("COM1", "APRSIS_PASSCODE")
// becomes KEY=VALUE, or goes when VALUE is empty; keys the text lacks are added at its end.
// Comments, blank lines and every other line stay as they are.
std::string PortsFileWith(std::string_view text,
                          const std::vector<std::pair<std::string, std::string>>& settings);

// The serial devices present on this machine that a TNC or GPS may be on (USB and Bluetooth
// adapters, built-in ports that have a UART), sorted.
std::vector<std::string> SerialDevicesPresent();

// Opens the channel of a port name ("COM1:" to "COM4:") for the program.
class ChannelOpener {
 public:
  virtual ~ChannelOpener() = default;
  virtual std::unique_ptr<SerialChannel> Open(const std::string& port_name, int baud,
                                              size_t buffer_size, std::string* error) = 0;
  // Whether a service on this machine answers on a TCP port (Dire Wolf's KISS port, gpsd):
  // the set-up offers what is running.
  virtual bool LocalServiceAnswers(int /*port*/) { return false; }
  // The serial devices present, for the set-up to list.
  virtual std::vector<std::string> SerialDevices() { return {}; }
  // The ports file was rewritten: the names map to its specs from now on.  False (and *error)
  // when it cannot be read.
  virtual bool ReloadPortsFile(std::string* /*error*/) { return true; }
  // The internet link beside the TNC ("APRSIS=" in the ports file), or null when there is
  // none (*error set when it is named but cannot open).
  virtual std::unique_ptr<SerialChannel> OpenInternetLink(size_t /*buffer_size*/,
                                                          std::string* /*error*/) {
    return nullptr;
  }
  // The link settings in force (passcode, filter, gating).
  virtual link::LinkSettings LinkSettingsInUse() const { return {}; }
};

// The real ports: the name goes through the port map to a spec, then to OpenChannel.
class SystemPorts : public ChannelOpener {
 public:
  SystemPorts(PortMap& map, const Clock& clock) : map_(map), clock_(clock) {}
  std::unique_ptr<SerialChannel> Open(const std::string& port_name, int baud, size_t buffer_size,
                                      std::string* error) override;
  bool LocalServiceAnswers(int port) override;
  std::vector<std::string> SerialDevices() override { return SerialDevicesPresent(); }
  bool ReloadPortsFile(std::string* error) override { return map_.Reload(error); }
  std::unique_ptr<SerialChannel> OpenInternetLink(size_t buffer_size, std::string* error) override;
  link::LinkSettings LinkSettingsInUse() const override { return map_.link_settings(); }

 private:
  PortMap& map_;
  const Clock& clock_;
};

}  // namespace vantro::platform
