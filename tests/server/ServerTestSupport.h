// What the server's tests share: a node running in this process on an ephemeral loopback port,
// a WebSocket client with time limits, and a throwaway PostgreSQL cluster.
#pragma once

#include <sys/types.h>

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "Server.h"

namespace iv::server::test {

using Json = nlohmann::json;

// A node on 127.0.0.1, port chosen by the system, its io thread running until Stop.
class Node {
public:
    explicit Node(ServerOptions options);
    ~Node();
    uint16_t Port() const { return port; }
    Server& server() { return *node; }
    void Stop();

private:
    boost::asio::io_context io{1};
    std::unique_ptr<Server> node;
    std::thread thread;
    uint16_t port = 0;
};

struct Incoming {
    bool closed = false;
    uint16_t code = 0;  // close code when closed
    std::string reason;
    bool binary = false;
    std::string data;
    Json json;  // a text message's JSON
};

class Client {
public:
    Client() = default;
    bool Connect(uint16_t port, std::string* error = nullptr);
    bool ConnectAddress(const std::string& address);  // ws://127.0.0.1:PORT/
    void Send(const std::string& type, Json fields = Json::object());
    void SendRaw(const std::string& text);
    void SendBinary(const void* data, size_t size);
    // The next message or close; nullopt when nothing came within the time.
    std::optional<Incoming> Next(double seconds = 5);
    // The next text message of that type (others are kept for later Next/Expect calls of theirs).
    Json Expect(const std::string& type, double seconds = 5);
    // Sends type and waits for its reply; the reply's JSON.
    Json Call(const std::string& type, Json fields = Json::object(), double seconds = 5);
    // Waits for the close; its code (0 when the connection stayed open).
    uint16_t ExpectClose(double seconds = 5);
    // hello for a new account; sets id and secret.
    Json SignUp(const std::string& device, const std::string& nick);
    Json SignIn(const std::string& id, const std::string& secret);
    bool Open() const { return open; }
    // Gone without a close handshake, as a dropped phone goes.
    void Drop();

    std::string id, secret;

private:
    std::optional<Incoming> ReadOne(double seconds);
    // The first text message, kept or arriving, that `wanted` picks; null when none came in time.
    Json Await(const std::function<bool(const Json&)>& wanted, double seconds);

    boost::asio::io_context io{1};
    std::unique_ptr<boost::beast::websocket::stream<boost::beast::tcp_stream>> ws;
    std::deque<Incoming> kept;
    // A read that a time limit left running: the next read waits for it.
    std::unique_ptr<boost::beast::flat_buffer> buffer;
    std::optional<boost::beast::error_code> result;
    bool reading = false;
    bool open = false;
};

// GET path on 127.0.0.1:port; the status and body.
std::pair<int, std::string> HttpGet(uint16_t port, const std::string& path);

// A PostgreSQL cluster in a temporary folder, run by an unprivileged user, made on first use and
// removed at exit; each call of NewDatabase gives an empty database's URL. Empty when PostgreSQL
// cannot be run here (Why says why).
class PgCluster {
public:
    static PgCluster& Get();
    bool Ready() const { return ready; }
    const std::string& Why() const { return why; }
    std::string NewDatabase();
    ~PgCluster();

private:
    PgCluster();
    bool Run(const std::vector<std::string>& argv);
    bool ready = false;
    std::string why, folder, bin, user;
    int port = 0, databases = 0;
    int guardPipe = -1;
    pid_t guardPid = -1;
};

ServerOptions QuickOptions(const std::string& store);
std::string TempPath(const std::string& name);

}  // namespace iv::server::test
