// The transports behind OpenChannel, one file each.  Each returns null and sets *why (a short
// reason such as "No such file or directory") when the transport cannot be opened.
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"

namespace vantro::platform {

// With `reopens`, a device that goes away (EIO, a hung-up line) is an I/O error
// (TakeIoError) and is opened again by itself when it is back; without it the channel closes,
// for a caller that reconnects on its own (the kiss: link).
std::unique_ptr<SerialChannel> OpenDeviceChannel(const std::string& path, int baud,
                                                 size_t buffer_size, std::string* why,
                                                 bool reopens = false);
std::unique_ptr<SerialChannel> OpenExecChannel(const std::string& command, size_t buffer_size,
                                               std::string* why);
// Whether a TCP service takes a connection within `timeout_ms` (the connection is closed again).
bool TcpServiceAnswers(const std::string& host, int port, int timeout_ms);
std::unique_ptr<SerialChannel> OpenTcpChannel(const std::string& host_port, size_t buffer_size,
                                              std::string* why);
std::unique_ptr<SerialChannel> OpenReplayChannel(const std::string& path, size_t buffer_size,
                                                 const Clock& clock, std::string* why);

}  // namespace vantro::platform
