/*
 * Gives the tests a server in their own process and the means to talk to it: a WebSocket client, a
 * plain HTTP GET, and a temporary PostgreSQL cluster. A Node runs its server on a thread of its
 * own, while a Client has its own io context and runs it on the calling thread, inside ReadOne.
 * Messages that Await passes over go into `kept`, which Next, Await and ExpectClose look through
 * before they read from the socket. Connect has to succeed before anything is sent, since it
 * creates the stream.
 */
#include "ServerTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "Log.h"
#include "Protocol.h"
#include "Secrets.h"

namespace iv::server::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
namespace fs = std::filesystem;

namespace {
// The folders TempPath made, removed when the test process ends.
struct MadeFolders {
    std::vector<fs::path> folders;
    ~MadeFolders() {
        // Removal errors go into `ec` and are ignored; an exception thrown from a destructor would
        // end the process.
        std::error_code ec;
        for (const auto& f : folders) fs::remove_all(f, ec);
    }
};
MadeFolders& Made() {
    // Constructed at the first TempPath call and destroyed at normal process exit, which is when
    // the folders go.
    static MadeFolders made;
    return made;
}
}  // namespace

// Only the folder is created, not the file. Each call draws a new random folder name, so two tests
// can both ask for "store.db" and get different paths.
std::string TempPath(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ironvale-server-test-" + RandomHex(6));
    fs::create_directories(dir);
    Made().folders.push_back(dir);
    return (dir / name).string();
}

ServerOptions QuickOptions(const std::string& store) {
    ServerOptions o;
    o.host = "127.0.0.1";
    // With port 0 the system picks a free port, so several nodes can run at once; Node::Port tells
    // which one it was.
    o.port = 0;
    o.store = store;
    o.quiet = true;
    o.drainSeconds = 2;
    return o;
}

Node::Node(ServerOptions options) {
    SetLogQuiet(options.quiet);
    node = std::make_unique<Server>(io, std::move(options));
    // Start comes before Port because the number is not known until the listener is bound. The
    // port is copied before the io thread starts, so tests read it without locking.
    node->Start();
    port = node->Port();
    thread = std::thread([this] { io.run(); });
}

void Node::Stop() {
    // An explicit Stop followed by the destructor's Stop is fine: after the first join the thread
    // is no longer joinable.
    if (!thread.joinable()) return;
    node->Stop();
    // Returns once io.run has returned on the node's thread, so no handler is still running when
    // the members are destroyed.
    thread.join();
}

Node::~Node() { Stop(); }

bool Client::Connect(uint16_t port, std::string* error) {
    ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
    beast::error_code ec;
    beast::get_lowest_layer(*ws).socket().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    // The handshake is tried only after a successful TCP connect, so `ec` holds the first failure
    // and one check below covers both steps.
    if (!ec) ws->handshake("127.0.0.1:" + std::to_string(port), "/", ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    open = true;
    return true;
}

bool Client::ConnectAddress(const std::string& address) {
    // ws://127.0.0.1:PORT/
    const auto colon = address.rfind(':');
    if (address.rfind("ws://127.0.0.1:", 0) != 0 || colon == std::string::npos) return false;
    return Connect(uint16_t(std::stoi(address.substr(colon + 1))));
}

void Client::Drop() {
    if (!ws) return;
    beast::error_code ec;
    // Closes the TCP socket under the WebSocket, so no close frame is sent. With `open` false, a
    // later ReadOne reports a close with code 0.
    beast::get_lowest_layer(*ws).socket().close(ec);
    open = false;
}

void Client::SendRaw(const std::string& text) {
    beast::error_code ec;
    // The text or binary setting stays on the stream between writes, so both senders set it each
    // time. Write errors are not reported here.
    ws->text(true);
    ws->write(asio::buffer(text), ec);
}

void Client::Send(const std::string& type, Json fields) { SendRaw(Control(type, std::move(fields))); }

void Client::SendBinary(const void* data, size_t size) {
    beast::error_code ec;
    ws->binary(true);
    ws->write(asio::buffer(data, size), ec);
}

std::optional<Incoming> Client::ReadOne(double seconds) {
    // After a close, further reads answer at once with another close, code 0, instead of waiting
    // out the time.
    if (!open) {
        Incoming in;
        in.closed = true;
        return in;
    }
    // A stream allows one outstanding read at a time. When an earlier call timed out its read is
    // still pending, so this call waits for that one and keeps its buffer.
    if (!reading) {
        buffer = std::make_unique<beast::flat_buffer>();
        result.reset();
        reading = true;
        ws->async_read(*buffer, [this](beast::error_code ec, size_t) { result = ec; });
    }
    // An io_context that ran out of work stays stopped, and run_one_until would return at once
    // without this. The loop below is needed because one read can take several handlers.
    io.restart();
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    while (!result && std::chrono::steady_clock::now() < deadline) io.run_one_until(deadline);
    if (!result) return std::nullopt;  // nothing came; the read goes on
    reading = false;
    Incoming in;
    // Any read error counts as the end of the connection. The code is the one from the peer's
    // close frame, or 0 if none came.
    if (*result) {
        in.closed = true;
        in.code = ws->reason().code;
        in.reason = std::string(ws->reason().reason.c_str());
        open = false;
        return in;
    }
    in.binary = ws->got_binary();
    in.data = beast::buffers_to_string(buffer->cdata());
    // Exceptions are turned off for the parse, so malformed text gives a discarded JSON value
    // instead of throwing.
    if (!in.binary) in.json = Json::parse(in.data, nullptr, false);
    return in;
}

std::optional<Incoming> Client::Next(double seconds) {
    if (!kept.empty()) {
        Incoming in = std::move(kept.front());
        kept.pop_front();
        return in;
    }
    return ReadOne(seconds);
}

Json Client::Await(const std::function<bool(const Json&)>& wanted, double seconds) {
    // Older messages are tried first, and only the match is taken out, so the others keep their
    // order of arrival.
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (!it->binary && !it->closed && wanted(it->json)) {
            Json j = it->json;
            kept.erase(it);
            return j;
        }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The limit covers the whole wait, not each message: with 5 seconds and an unwanted
        // message after 2, the next read gets about 3.
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        auto in = ReadOne(left);
        if (!in) break;
        if (!in->binary && !in->closed && wanted(in->json)) return in->json;
        const bool closed = in->closed;
        // A close is kept as well, so an ExpectClose after a failed wait still finds its code.
        kept.push_back(std::move(*in));
        if (closed) break;
    }
    return Json();
}

Json Client::Expect(const std::string& type, double seconds) {
    return Await([&](const Json& j) { return j.value("t", "") == type; }, seconds);
}

Json Client::Call(const std::string& type, Json fields, double seconds) {
    Send(type, std::move(fields));
    // Replies are matched by request type alone, so of two pending calls of one type the first
    // reply to arrive answers the first wait.
    return Await([&](const Json& j) { return j.value("t", "") == "reply" && j.value("re", "") == type; }, seconds);
}

uint16_t Client::ExpectClose(double seconds) {
    // A close found here stays in `kept`. Messages read further down while waiting for the close
    // are dropped.
    for (auto& in : kept)
        if (in.closed) return in.code;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        auto in = ReadOne(left);
        if (!in) return 0;
        if (in->closed) return in->code;
    }
    return 0;
}

Json Client::SignUp(const std::string& device, const std::string& nick) {
    Send("hello", {{"device", device}, {"nick", nick}});
    Json w = Expect("welcome");
    id = w.value("id", "");
    secret = w.value("secret", "");
    return w;
}

Json Client::SignIn(const std::string& who, const std::string& key) {
    Send("hello", {{"id", who}, {"secret", key}});
    Json w = Expect("welcome");
    // Without a welcome `w` is null, and the id and secret from an earlier sign-in stay as they
    // were.
    if (w.is_object()) {
        id = who;
        secret = key;
    }
    return w;
}

std::pair<int, std::string> HttpGet(uint16_t port, const std::string& path) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    beast::error_code ec;
    stream.socket().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    // Status 0 marks a failed connection or read; the second value is then the error text instead
    // of a body.
    if (ec) return {0, ec.message()};
    http::request<http::empty_body> req(http::verb::get, path, 11);
    req.set(http::field::host, "127.0.0.1");
    http::write(stream, req, ec);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res, ec);
    if (ec) return {0, ec.message()};
    return {int(res.result_int()), res.body()};
}

// ---- PostgreSQL ---------------------------------------------------------------------------------

PgCluster& PgCluster::Get() {
    // The constructor runs once, so a failed setup is not tried again and each later caller sees
    // the same Why.
    static PgCluster cluster;
    return cluster;
}

bool PgCluster::Run(const std::vector<std::string>& argv) {
    // As the unprivileged user when this process is root (PostgreSQL refuses to run as root).
    std::vector<std::string> full;
    if (geteuid() == 0) full = {"/usr/sbin/runuser", "-u", user, "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    // The pointers refer to the strings in `full`, which must outlive execv. The list is built
    // before the fork, so the child has no memory to allocate.
    std::vector<char*> args;
    for (auto& a : full) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execv(args[0], args.data());
        // _exit skips the exit handlers and static destructors copied from the parent, which would
        // otherwise remove the parent's folders.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by a signal counts as failed, as does a non-zero exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PgCluster::PgCluster() {
    std::error_code listed;
    // A missing directory only sets `listed` and the loop does nothing. If several versions are
    // installed, the last one visited is used.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", listed))
        if (fs::exists(entry.path() / "bin" / "initdb")) bin = (entry.path() / "bin").string();
    if (bin.empty()) {
        why = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); scripts/setup installs it";
        return;
    }
    user = geteuid() == 0 ? "nobody" : "";
    folder = (fs::temp_directory_path() / ("ironvale-pg-" + RandomHex(6))).string();
    fs::create_directories(folder);
    // The folder was made by root, but initdb and the server run as the other user and must write
    // in it.
    if (geteuid() == 0 && chown(folder.c_str(), 65534, 65534) != 0) {
        why = "cannot hand the cluster's folder to nobody";
        return;
    }
    std::mt19937 random(std::random_device{}());
    // Gives 20000 to 49999. TCP is switched off in the settings below, so the number only names
    // the socket file in the cluster's folder.
    port = 20000 + int(random() % 30000);
    const std::string data = folder + "/data";
    if (!Run({bin + "/initdb", "-D", data, "-A", "trust", "-U", "ironvale", "--no-sync", "-E", "UTF8"})) {
        why = "initdb failed";
        return;
    }
    // Turning off fsync and its companions gives up crash durability for speed, which costs
    // nothing for data deleted at exit.
    const std::string settings =
        "-c listen_addresses='' -c unix_socket_directories=" + folder + " -p " + std::to_string(port) +
        " -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200";
    // With -w the call returns only when the server accepts connections, or fails after 60
    // seconds.
    if (!Run({bin + "/pg_ctl", "-D", data, "-l", folder + "/log", "-w", "-t", "60", "-o", settings, "start"})) {
        why = "pg_ctl start failed (see " + folder + "/log)";
        return;
    }
    ready = true;
    // A guard outlives this process by a moment: when the process ends in any way (a sanitizer's
    // abort, a time-out's SIGKILL) the pipe closes, and the guard stops the cluster and removes
    // its folder, so no server is left running.
    int guard[2];
    // O_CLOEXEC keeps the write end out of programs started later by Run; one that held it would
    // delay the guard. If the pipe fails, guardPipe stays -1 and the destructor does the cleanup.
    if (pipe2(guard, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        // Out of the test's process group, so what ends the test's group does not end the guard.
        setsid();
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        // The guard must close its own copy of the write end, or its read would never see the end
        // of the pipe.
        close(guard[1]);
        char byte;
        while (read(guard[0], &byte, 1) > 0) {
        }
        Run({bin + "/pg_ctl", "-D", folder + "/data", "-m", "immediate", "-w", "stop"});
        std::error_code ec;
        fs::remove_all(folder, ec);
        _exit(0);
    }
    close(guard[0]);
    guardPipe = guard[1];  // held open (and never written) until this process ends
    guardPid = pid;
}

PgCluster::~PgCluster() {
    if (guardPipe >= 0) {
        // The guard stops the cluster once the pipe closes; wait for it, so the folder is gone
        // when the tests are.
        close(guardPipe);
        int status = 0;
        waitpid(guardPid, &status, 0);
        return;
    }
    // Reached when setup failed or no pipe could be made. The folder is empty only when PostgreSQL
    // was not found.
    if (ready) Run({bin + "/pg_ctl", "-D", folder + "/data", "-m", "immediate", "-w", "stop"});
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

std::string PgCluster::NewDatabase() {
    // Process 1234 gets "t1234_1", then "t1234_2".
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases);
    if (!Run({bin + "/createdb", "-h", folder, "-p", std::to_string(port), "-U", "ironvale", name})) return "";
    // The host parameter is a folder path, which makes the client library connect through the Unix
    // socket there.
    return "postgresql://ironvale@/" + name + "?host=" + folder + "&port=" + std::to_string(port);
}

}  // namespace iv::server::test
