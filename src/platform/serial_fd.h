// A channel over a non-blocking file descriptor: the part that device, child-process and TCP
// transports share (reading what is there, writing without blocking, noticing a lost peer).
#pragma once

#include <string>
#include <string_view>

#include "platform/serial.h"

namespace vantro::platform {

class FdChannel : public SerialChannel {
 public:
  // Takes ownership of `fd`, which must be non-blocking.  `label` names the port in reports.
  FdChannel(int fd, std::string label, size_t buffer_size);
  ~FdChannel() override;
  int PollFd() const override { return closed() ? -1 : fd_; }

 protected:
  void Pump() override;
  void Send(std::string_view bytes) override;
  // Called once when the descriptor is found dead; returns the report for the operator.
  virtual std::string LostText(int error_number);
  // What a dead descriptor does to the channel: by default it is closed, with LostText.
  virtual void Lost(int error_number);
  void CloseFd();
  // Takes a new descriptor (non-blocking) in place of a closed one.
  void AdoptFd(int fd);
  int fd() const { return fd_; }
  const std::string& label() const { return label_; }

 private:
  void Flush();
  void Lose(int error_number);

  int fd_;
  bool is_socket_ = false;
  std::string label_;
  std::string unsent_;  // bytes the descriptor could not take yet
};

}  // namespace vantro::platform
