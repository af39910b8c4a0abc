// ironvale-server's node: one io_context thread owns every connection, match and invitation;
// the store is called on a thread of its own, whose answers are posted back (a rating's replay
// runs on a worker thread). With PostgreSQL several nodes share the store and reach each
// other's players through LISTEN/NOTIFY; a match lives on the node where it was made.
#pragma once

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "Metrics.h"

namespace iv::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 8090;  // 0: any free port (tests)
    std::string store = "ironvale-server.db";
    std::string tlsCert, tlsKey;  // both or neither: wss
    std::string publicAddress;    // told to players for a match on this node; default from --listen
    std::string nodeId;           // default: random
    std::string gameBinary;       // the game, for rating replays; empty: ratings are refused
    size_t maxMessage = 1 << 20;  // bytes of one message (a rating's recording is the largest)
    double ratePerSecond = 200;   // messages a connection may send on average ...
    double rateBurst = 400;       // ... and at once
    double idleSeconds = 60;      // nothing received for so long closes the connection
    size_t maxConnections = 20000;
    size_t maxQueuedBytes = 8 << 20;  // a client that reads nothing is cut off past this
    double inviteSeconds = 60;
    double rejoinSeconds = 30;
    double drainSeconds = 10;
    double replaySeconds = 20;
    int replayWorkers = 2;
    bool quiet = false;  // no log lines (tests)
};

class Server {
public:
    Server(boost::asio::io_context& io, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the store (migrating it), binds and starts accepting; throws with a one-line reason.
    void Start();
    uint16_t Port() const;
    const std::string& Address() const;  // the public address
    const std::string& NodeId() const;
    // Stops accepting, tells every client to reconnect (close code 1012), and ends the node's
    // work once they have gone or the drain time is over. Safe from any thread.
    void Drain();
    // Ends at once (tests): closes the listener and every connection.
    void Stop();
    bool Draining() const;

    const Metrics& metrics() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace iv::server
