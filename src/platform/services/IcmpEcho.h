// One ICMP echo request and its reply, blocking, on an unprivileged datagram socket where the
// system allows it and on a raw socket otherwise (which needs root).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace iv {

class IcmpEcho {
public:
    // Reads a dotted IPv4 address; names are not looked up, so a check never asks a DNS server.
    static bool ParseAddress(const std::string& text, unsigned int& networkOrderAddress);
    // Round trip in milliseconds, or nullopt with a message on timeout or error. Gives up early
    // when cancel becomes true.
    static std::optional<double> Send(unsigned int networkOrderAddress, int timeoutMs, uint16_t sequence,
                                      const std::atomic<bool>& cancel, std::string& error);
};

}  // namespace iv
