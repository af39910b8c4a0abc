// ironvale-server: the play server. See README.md ("The play server") and docs/PLAY-SERVER.md.
#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Log.h"
#include "Server.h"

namespace {

// Printed to stdout by --help and appended to the unknown-option error on stderr. Parsing in main
// does not read this text, so a new option needs both a branch there and an entry here.
const char* kUsage =
    "usage: ironvale-server [--listen HOST:PORT] [--store FILE | --store postgresql://...]\n"
    "                       [--tls-cert FILE --tls-key FILE] [--public-address ws(s)://HOST:PORT/] [--node-id ID]\n"
    "                       [--game PATH] [--max-connections N] [--max-message BYTES] [--rate N] [--burst N]\n"
    "                       [--idle-seconds S] [--invite-seconds S] [--rejoin-seconds S] [--drain-seconds S]\n"
    "                       [--replay-seconds S] [--version] [--help]\n";

// Ends the process with status 2. Being noreturn, it lets Number finish without a return value.
// std::exit does not unwind the stack, so the locals of main are not destroyed on this path.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "ironvale-server: %s\n", message.c_str());
    std::exit(2);
}

// Bounds are inclusive and the whole text must be a number: for "12x" std::stod uses 2 of 3
// characters, so it is refused. Text that std::stod rejects by throwing falls through to the same
// message, and "nan" fails both comparisons.
double Number(const std::string& option, const std::string& text, double min, double max) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && v >= min && v <= max) return v;
    } catch (const std::exception&) {
    }
    Fail(option + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" + text +
         "\"");
}

}  // namespace

int main(int argc, char** argv) {
    iv::server::ServerOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read the value as an option. Call it once per option, since each call consumes another
        // argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("ironvale-server " IRONVALE_VERSION);
            return 0;
        } else if (a == "--listen") {
            const std::string v = value();
            // The last colon splits host from port, which lets an IPv6 host hold colons of its
            // own: "[::1]:9000" gives "[::1]" and 9000, and the brackets are then stripped to
            // leave "::1".
            const auto colon = v.rfind(':');
            if (colon == std::string::npos) Fail("--listen takes HOST:PORT, not \"" + v + "\"");
            o.host = v.substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
                o.host = o.host.substr(1, o.host.size() - 2);
            o.port = uint16_t(Number("--listen's port", v.substr(colon + 1), 0, 65535));
        } else if (a == "--store") {
            o.store = value();
        } else if (a == "--tls-cert") {
            o.tlsCert = value();
        } else if (a == "--tls-key") {
            o.tlsKey = value();
        } else if (a == "--public-address") {
            o.publicAddress = value();
        } else if (a == "--node-id") {
            o.nodeId = value();
            if (o.nodeId.empty() || o.nodeId.size() > 64) Fail("--node-id takes 1 to 64 characters");
        } else if (a == "--game") {
            o.gameBinary = value();
        } else if (a == "--max-connections") {
            // The range is checked on the double before the cast, so the conversion cannot
            // overflow; a fraction is dropped, 10.9 becoming 10.
            o.maxConnections = size_t(Number(a, value(), 1, 1e7));
        } else if (a == "--max-message") {
            o.maxMessage = size_t(Number(a, value(), 1024, 64e6));
        } else if (a == "--rate") {
            o.ratePerSecond = Number(a, value(), 1, 1e6);
        } else if (a == "--burst") {
            o.rateBurst = Number(a, value(), 1, 1e6);
        } else if (a == "--idle-seconds") {
            o.idleSeconds = Number(a, value(), 0.1, 86400);
        } else if (a == "--invite-seconds") {
            o.inviteSeconds = Number(a, value(), 0.1, 3600);
        } else if (a == "--rejoin-seconds") {
            o.rejoinSeconds = Number(a, value(), 0.1, 3600);
        } else if (a == "--drain-seconds") {
            o.drainSeconds = Number(a, value(), 0, 3600);
        } else if (a == "--replay-seconds") {
            o.replaySeconds = Number(a, value(), 1, 3600);
        } else {
            Fail("unknown option \"" + a + "\"\n" + kUsage);
        }
    }
    // One descriptor a connection: take what the system allows.
    rlimit files{};
    // Raising the soft limit as far as the hard limit needs no privilege. If it fails, the server
    // runs on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    boost::asio::io_context io(1);
    iv::server::Server server(io, o);
    try {
        server.Start();
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    // The wait is armed once, so the first SIGTERM or SIGINT starts the drain. The handler runs
    // inside io.run() and holds server by reference, which is fine because server outlives that
    // call.
    boost::asio::signal_set signals(io, SIGTERM, SIGINT);
    signals.async_wait([&](const boost::system::error_code& ec, int) {
        if (!ec) server.Drain();
    });
    // Blocks until the context has no work left, so the exit event below is logged after the
    // server's last handler.
    io.run();
    iv::server::LogEvent("exited", {{"node", server.NodeId()}});
    return 0;
}
