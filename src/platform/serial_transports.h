// The transports behind OpenChannel, one file each.  Each returns null and sets *why (a short
// reason such as "No such file or directory") when the transport cannot be opened.
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"

namespace vantro::platform {

std::unique_ptr<SerialChannel> OpenDeviceChannel(const std::string& path, int baud,
                                                 size_t buffer_size, std::string* why);
std::unique_ptr<SerialChannel> OpenExecChannel(const std::string& command, size_t buffer_size,
                                               std::string* why);
std::unique_ptr<SerialChannel> OpenTcpChannel(const std::string& host_port, size_t buffer_size,
                                              std::string* why);
std::unique_ptr<SerialChannel> OpenReplayChannel(const std::string& path, size_t buffer_size,
                                                 const Clock& clock, std::string* why);

}  // namespace vantro::platform
