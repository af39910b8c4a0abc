// ICMP echo over BSD sockets.
#include "platform/services/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace iv {

namespace {
// Sends one echo request and blocks until the matching reply, the time-out or a cancel. Send opens
// a socket, builds a 16-byte packet, checksums it, then reads packets until one fits. The kind of
// socket opened decides how replies are read: raw ones carry an IP header to skip and need their
// id compared, datagram ones do not.
uint16_t Checksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    // Adds big-endian 16-bit words; carries are then folded back in. For example 0xFFFF + 0x0002 =
    // 0x10001 folds to 0x0002, and the inverted result is 0xFFFD.
    for (size_t i = 0; i + 1 < length; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (length & 1) sum += static_cast<uint32_t>(data[length - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

struct Socket {
    int fd = -1;
    bool raw = false;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

bool OpenSocket(Socket& s, std::string& error) {
    s.fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (s.fd >= 0) return true;
    // Saved now because the second socket call overwrites errno, and the message reports why the
    // datagram socket failed.
    int dgramErrno = errno;
    s.fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (s.fd >= 0) {
        s.raw = true;
        return true;
    }
    error = std::string("no ICMP socket: ") + std::strerror(dgramErrno) +
            " (unprivileged ping not allowed by net.ipv4.ping_group_range, and no root for a raw socket)";
    return false;
}
}  // namespace

bool IcmpEcho::ParseAddress(const std::string& text, unsigned int& networkOrderAddress) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    // Already in network order, so Send copies it into the socket address without swapping. On
    // failure the output stays untouched.
    networkOrderAddress = a.s_addr;
    return true;
}

std::optional<double> IcmpEcho::Send(unsigned int address, int timeoutMs, uint16_t sequence,
                                     const std::atomic<bool>& cancel, std::string& error) {
    Socket s;
    if (!OpenSocket(s, error)) return std::nullopt;

    const uint16_t id = static_cast<uint16_t>(getpid() ^ 0x4956);
    uint8_t packet[16] = {};
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<uint8_t>(id >> 8);
    packet[5] = static_cast<uint8_t>(id);
    packet[6] = static_cast<uint8_t>(sequence >> 8);
    packet[7] = static_cast<uint8_t>(sequence);
    std::memcpy(packet + 8, "ironvale", 8);
    // Computed last, while bytes 2 and 3 are still zero, because the checksum covers the whole
    // packet including its own field.
    uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    auto start = std::chrono::steady_clock::now();
    if (sendto(s.fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
        error = std::string("ping not sent: ") + std::strerror(errno);
        return std::nullopt;
    }
    auto deadline = start + std::chrono::milliseconds(timeoutMs);
    uint8_t reply[1500];
    // Each rejected packet comes back here, so unrelated traffic cannot stretch the wait beyond
    // the deadline.
    while (!cancel.load()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{s.fd, POLLIN, 0};
        // Short slices so a shutdown never waits for the whole time-out.
        int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (ready <= 0) continue;
        ssize_t n = recv(s.fd, reply, sizeof reply, 0);
        if (n <= 0) continue;
        const uint8_t* icmp = reply;
        size_t length = static_cast<size_t>(n);
        if (s.raw) {
            // A raw socket hands over the IP header too, and on loopback our own request as well.
            size_t header = static_cast<size_t>(reply[0] & 0x0f) * 4;
            // A low nibble of 5 means a 20-byte header, so at least 28 bytes are needed. Without
            // this check the unsigned subtraction below could wrap.
            if (length < header + 8) continue;
            icmp += header;
            length -= header;
        }
        if (length < 8 || icmp[0] != ICMP_ECHOREPLY) continue;
        uint16_t gotSequence = static_cast<uint16_t>(icmp[6] << 8 | icmp[7]);
        uint16_t gotId = static_cast<uint16_t>(icmp[4] << 8 | icmp[5]);
        // The datagram socket rewrites the id to its own port, and filters replies by it.
        if (gotSequence != sequence || (s.raw && gotId != id)) continue;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Keeps a measured time above zero even if the clock did not advance.
        return ms > 0 ? ms : 0.001;
    }
    error = cancel.load() ? "ping cancelled" : "no echo reply in time";
    return std::nullopt;
}

}  // namespace iv
