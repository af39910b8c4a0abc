// The server as its operator runs it, and its ratings with the game's own replay; two nodes on
// one PostgreSQL store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "Db.h"
#include "Protocol.h"
#include "ServerTestSupport.h"

namespace iv::server::test {
namespace {

// Runs argv with stdout into a pipe; the pid and the pipe's read end.
std::pair<pid_t, FILE*> Spawn(std::vector<std::string> argv, bool quiet = false) {
    int out[2];
    // Callers that need the process test the pid for being above 0. A failed pipe gives -1 here,
    // and a failed fork gives -1 through the last return.
    if (pipe(out) != 0) return {-1, nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's stdout becomes the pipe's write end. Its stderr stays the test's own unless
        // quiet sends it to /dev/null.
        dup2(out[1], 1);
        if (quiet) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
        }
        // Descriptor 1 now holds the write end, so both pipe descriptors can go. A child that kept
        // the read end would hold its own pipe open after the test had closed it.
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        // execv wants a null-terminated array of mutable pointers. They point into the strings of
        // argv, which is Spawn's own copy and lives until the exec.
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        // execv does not search PATH, so the first element of argv must be a path to the program.
        execv(args[0], args.data());
        // Reached only when execv failed. _exit leaves out the exit handlers and stdio buffers
        // copied from the test process, which exit would run and flush a second time. 127 is the
        // shell's code for a command that was not found.
        _exit(127);
    }
    // The parent must give up its write end. While it is open, a reader of the pipe gets no end of
    // file, even after the child has exited.
    close(out[1]);
    return {pid, fdopen(out[0], "r")};
}

// Lines before the wanted event are read and dropped, so events must be asked for in the order
// they are logged. At end of file the result is a null Json, which callers catch with is_object.
// There is no timeout: a process that stays alive and silent blocks the read.
Json ReadLogUntil(FILE* f, const std::string& event) {
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is
        // not an object and is passed over.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == event) return j;
    }
    return Json();
}

TEST(ServerProcess, LogsAsJsonAndDrainsOnSigterm) {
    // Port 0 lets the system pick a free port, so parallel runs do not collide. The port picked is
    // read from the "listening" event below.
    auto [pid, out] = Spawn({IRONVALE_SERVER_BINARY, "--listen", "127.0.0.1:0", "--store", TempPath("run.db")});
    ASSERT_GT(pid, 0);
    Json listening = ReadLogUntil(out, "listening");
    ASSERT_TRUE(listening.is_object());
    EXPECT_EQ(listening["store"], "sqlite");
    const uint16_t port = listening["port"];
    Client a;
    ASSERT_TRUE(a.Connect(port));
    a.SignUp("dev", "Ann");
    EXPECT_EQ(a.secret.size(), 64u);
    // The sign-up above is what causes this event, so the read does not wait for something that
    // has yet to be triggered.
    Json created = ReadLogUntil(out, "account_created");
    EXPECT_EQ(created["account"], a.id);
    // The client is still connected, so the drain has a connection to close. It must hear
    // ServiceRestart before the process ends.
    kill(pid, SIGTERM);
    EXPECT_EQ(a.ExpectClose(), uint16_t(CloseCode::ServiceRestart));
    // The whole log is JSON lines, and no line holds the secret.
    std::string rest;
    char line[4096];
    // Reading goes on after account_created and stops at end of file, when the exiting server
    // closes its end of the pipe. That is why waitpid can follow without a long wait.
    while (std::fgets(line, sizeof line, out)) {
        rest += line;
        EXPECT_TRUE(Json::parse(line, nullptr, false).is_object()) << line;
    }
    EXPECT_NE(rest.find("\"exited\""), std::string::npos);
    EXPECT_EQ(rest.find(a.secret), std::string::npos);
    fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by a signal has no exit status, so a normal exit is checked before the code.
    // Dying from SIGTERM itself would fail here.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ServerProcess, BadOptionsSayWhyAndExitWithTwo) {
    // The four cases fail for different reasons: a listen address that does not parse, an unknown
    // option, a certificate file that does not exist and a store in a missing directory. The last
    // two pass a valid address, so the address cannot be what stops them.
    for (std::vector<std::string> argv :
         {std::vector<std::string>{IRONVALE_SERVER_BINARY, "--listen", "nowhere"},
          {IRONVALE_SERVER_BINARY, "--frobnicate"},
          {IRONVALE_SERVER_BINARY, "--tls-cert", "/nonexistent.pem", "--listen", "127.0.0.1:0"},
          {IRONVALE_SERVER_BINARY, "--store", "/nonexistent/dir/x.db", "--listen", "127.0.0.1:0"}}) {
        auto [pid, out] = Spawn(argv);
        fclose(out);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        // 2 is also distinct from the 127 that Spawn's child returns when the binary cannot be
        // started, so a missing binary does not pass as a refused option.
        EXPECT_EQ(WEXITSTATUS(status), 2) << argv[1];
    }
}

TEST(ServerProcess, ServesWssWithACertificateAndKey) {
    const std::string key = TempPath("key.pem"), cert = TempPath("cert.pem");
    // The certificate is self-signed, so the same file can serve further down as the authority the
    // client trusts. -nodes leaves the key without a passphrase, which nobody would be there to
    // type.
    auto [gen, genOut] = Spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"},
                               true);
    fclose(genOut);
    int status = 0;
    // openssl must have ended before the server starts, since the server reads both files.
    waitpid(gen, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "openssl could not make a certificate";
    auto [pid, out] = Spawn({IRONVALE_SERVER_BINARY, "--listen", "127.0.0.1:0", "--store", TempPath("tls.db"),
                             "--tls-cert", cert, "--tls-key", key});
    Json listening = ReadLogUntil(out, "listening");
    ASSERT_TRUE(listening.is_object());
    EXPECT_EQ(listening["tls"], true);
    const std::string port = std::to_string(int(listening["port"]));
    EXPECT_EQ(listening["address"], "wss://127.0.0.1:" + port + "/");
    // A TLS client asks for /healthz; a plain one gets no answer.
    const std::string request = TempPath("request.txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // shell command below reads the file.
    std::ofstream(request) << "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string answer = TempPath("answer.txt");
    // With -quiet, s_client does not stop at the end of its input but waits for the server to
    // close. The "Connection: close" header in the request asks for that close.
    const std::string command = "/usr/bin/openssl s_client -connect 127.0.0.1:" + port + " -quiet < " + request +
                                " > " + answer + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(answer);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("HTTP/1.1 200 OK"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\r\n\r\nok\n"), std::string::npos) << text.str();
    // The same port is asked over plain HTTP, which fails the TLS handshake. Anything but status
    // 200 is accepted here.
    EXPECT_NE(HttpGet(uint16_t(listening["port"]), "/healthz").first, 200);
    // A WebSocket over TLS signs up as over a plain connection.
    {
        namespace asio = boost::asio;
        namespace beast = boost::beast;
        asio::io_context io;
        asio::ssl::context context(asio::ssl::context::tls_client);
        // The self-signed certificate is loaded as its own authority. With verify_peer set, the
        // handshake fails if the server presents a different one.
        context.load_verify_file(cert);
        context.set_verify_mode(asio::ssl::verify_peer);
        beast::websocket::stream<beast::ssl_stream<beast::tcp_stream>> wss(io, context);
        beast::get_lowest_layer(wss).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(wss).socket().connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), uint16_t(listening["port"])));
        // The layers open from the bottom up: TCP, then TLS, then the WebSocket upgrade, each
        // running over the one before.
        wss.next_layer().handshake(asio::ssl::stream_base::client);
        wss.handshake("127.0.0.1", "/");
        // The stream is driven directly here instead of through Client, so the hello is built with
        // Control and the welcome is parsed by hand.
        wss.write(asio::buffer(Control("hello", {{"device", "tls-device"}, {"nick", "Tess"}})));
        beast::flat_buffer buffer;
        wss.read(buffer);
        const Json welcome = Json::parse(beast::buffers_to_string(buffer.cdata()), nullptr, false);
        EXPECT_EQ(welcome.value("t", ""), "welcome");
        EXPECT_EQ(welcome.value("secret", "").size(), 64u);
        wss.close(beast::websocket::close_code::normal);
    }
    kill(pid, SIGTERM);
    fclose(out);
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A run of the game's bot, recorded: the recording's text and the run's score.
std::pair<std::string, int64_t> RecordedRun(int level, int seconds) {
    const std::string file = TempPath("run.jsonl");
    const std::string data = TempPath("data");
    std::filesystem::create_directories(data);
    auto [pid, out] = Spawn({IRONVALE_BINARY, "--headless", "--level", std::to_string(level), "--autoplay", "--seconds",
                             std::to_string(seconds), "--record", file, "--data-dir", data},
                            true);
    std::string text;
    // The loop overwrites text with each line, so what remains is the last line of output, parsed
    // below as the run's result. Reading to the end also keeps the game from blocking on a full
    // pipe.
    char line[65536];
    while (std::fgets(line, sizeof line, out)) text = line;
    fclose(out);
    int status = 0;
    // The recording is opened only after the game has exited, so that the file is complete.
    waitpid(pid, &status, 0);
    Json j = Json::parse(text, nullptr, false);
    std::ifstream in(file);
    std::stringstream recording;
    recording << in.rdbuf();
    // A score of -1 means the last line was not an object or held no sessionScore. The caller's
    // check for a score above 0 then stops the test.
    return {recording.str(), j.is_object() ? j.value("sessionScore", int64_t(-1)) : -1};
}

// The parameter is the engine's name, and the instantiation below runs the test once for each
// engine.
class RatingsOnBoth : public ::testing::TestWithParam<std::string> {};

TEST_P(RatingsOnBoth, OnlyAScoreTheReplayGivesIsAccepted) {
    std::string store = TempPath("ratings.db");
    if (GetParam() == "postgresql") {
        if (!PgCluster::Get().Ready()) GTEST_SKIP() << "PostgreSQL tests skipped: " << PgCluster::Get().Why();
        // The test expects an empty table after the refusals and a single row later, so it needs a
        // database without earlier ratings.
        store = PgCluster::Get().NewDatabase();
    }
    ServerOptions o = QuickOptions(store);
    // The game, started a little late: a replay of the quick game would otherwise end before a
    // second submission can find it still being checked.
    const std::string slowGame = TempPath("slow-game.sh");
    {
        // The inner block closes the script before it is used. Until then its text may sit in the
        // stream's buffer.
        std::ofstream script(slowGame);
        // exec replaces the shell, so the process the server started becomes the game itself and
        // its exit code reaches the server. "$@" passes the arguments on unchanged.
        script << "#!/bin/sh\nsleep 0.3\nexec '" << IRONVALE_BINARY << "' \"$@\"\n";
    }
    ASSERT_EQ(chmod(slowGame.c_str(), 0755), 0);
    o.gameBinary = slowGame;
    Node node(o);
    // The recording comes from the plain game binary, without the delay. The level is 1, which the
    // claims below and the reason "the replay plays level 1" rely on.
    auto [recording, score] = RecordedRun(1, 30);
    ASSERT_GT(score, 0) << "the bot scored nothing in 30 s of level 1";
    Client a, b;
    ASSERT_TRUE(a.Connect(node.Port()));
    ASSERT_TRUE(b.Connect(node.Port()));
    a.SignUp("d-a", "Ann");
    b.SignUp("d-b", "Bob");

    // Edited: the score claimed, the recorded hash, an input, the level.
    std::string editedHash = recording;
    // The last state_hash in the recording is the one edited. The searched text is 14 characters
    // long, so adding 14 lands on the first digit of the hash.
    const auto at = editedHash.rfind("\"state_hash\":\"") + 14;
    // A '0' becomes '1' and any other digit becomes '0', so the hash is sure to differ and keeps
    // its length and form.
    editedHash[at] = editedHash[at] == '0' ? '1' : '0';
    std::string editedInput = recording;
    // 7 is the length of "Right" with its quotes. The replacement does not contain the searched
    // text, so every pass leaves one match fewer and the loop ends.
    for (size_t press; (press = editedInput.find("\"Right\"")) != std::string::npos;)
        editedInput.replace(press, 7, "\"Left\"");
    // If the bot had pressed no "Right", the edit would change nothing and the claim would be an
    // honest one.
    ASSERT_NE(editedInput, recording);
    struct Claim {
        const char* what;
        std::string recording;
        int64_t level, score;
        const char* reason;
    };
    // Each claim departs from the honest submission in one respect, so the reason can be tied to
    // it. The reasons are parts of the error text, matched with find.
    const Claim refused[] = {
        {"score raised", recording, 1, score + 100, "the replay scores"},
        {"hash edited", editedHash, 1, score, "the replay does not reach the recorded state"},
        {"input edited", editedInput, 1, score, "the replay does not reach the recorded state"},
        {"another level", recording, 2, score, "the replay plays level 1"},
        {"not a recording", "hello", 1, score, "the recording could not be replayed"},
    };
    for (const Claim& c : refused) {
        // The server runs the game again to check a claim, so the reply is given 30 instead of the
        // default wait.
        Json r = a.Call("rating_submit", {{"level", c.level}, {"score", c.score}, {"recording", c.recording}}, 30);
        EXPECT_EQ(r["ok"], false) << c.what;
        EXPECT_NE(r.value("error", "").find(c.reason), std::string::npos) << c.what << ": " << r.dump();
    }
    // None of the five refused claims may have left a row behind.
    EXPECT_TRUE(a.Call("ratings")["top"].empty());

    // One replay at a time for a connection: a second submission meanwhile is refused at once.
    const Json honest = {{"level", 1}, {"score", score}, {"recording", recording}};
    // Sent without waiting for the reply, so the first check is still running when the next call
    // arrives. The script's 0.3 s delay keeps that window open. The refusal is read first and the
    // accepted submission's reply after it.
    a.Send("rating_submit", honest);
    EXPECT_EQ(a.Call("rating_submit", honest)["error"], "a rating of yours is still being checked");
    Json ok = a.Expect("reply", 30);
    ASSERT_EQ(ok["ok"], true) << ok.dump();
    EXPECT_EQ(ok["rank"], 1);
    Json table = b.Call("ratings");
    ASSERT_EQ(table["top"].size(), 1u);
    EXPECT_EQ(table["top"][0]["nick"], "Ann");
    EXPECT_EQ(table["top"][0]["score"], score);
    // Bob has submitted nothing, so he has no row of his own. Ann is in the top list but not under
    // friends until the request below is accepted.
    EXPECT_TRUE(table["own"].is_null());
    EXPECT_TRUE(table["friends"].empty());
    a.Call("friend_request", {{"id", b.id}});
    b.Call("friend_accept", {{"id", a.id}});
    table = b.Call("ratings");
    ASSERT_EQ(table["friends"].size(), 1u);
    EXPECT_EQ(table["friends"][0]["id"], a.id);
    // Ann's own row, asked for by Ann, carries the same rank as the reply to her submission.
    EXPECT_EQ(a.Call("ratings")["own"]["rank"], 1);
}

// The last argument puts the engine's name at the end of the test's name. GoogleTest allows only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Engines, RatingsOnBoth, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(ServerNodes, AnInvitationFromNodeAToAFriendOnNodeBMakesOneMatch) {
    if (!PgCluster::Get().Ready()) GTEST_SKIP() << "PostgreSQL tests skipped: " << PgCluster::Get().Why();
    const std::string store = PgCluster::Get().NewDatabase();
    // Both nodes open the same database but have different ids. The store is all their options
    // share, and the rest of the test depends on news passing between them.
    ServerOptions oa = QuickOptions(store), ob = QuickOptions(store);
    oa.nodeId = "node-a";
    ob.nodeId = "node-b";
    Node a(oa), b(ob);
    ASSERT_NE(a.server().Address(), b.server().Address());
    Client ann, bob;
    ASSERT_TRUE(ann.Connect(a.Port()));
    ASSERT_TRUE(bob.Connect(b.Port()));
    ann.SignUp("d-ann", "Ann");
    bob.SignUp("d-bob", "Bob");
    // Friend events and presence cross the nodes.
    ASSERT_EQ(ann.Call("friend_request", {{"id", bob.id}})["ok"], true);
    ASSERT_EQ(bob.Expect("friend_event")["kind"], "request");
    ASSERT_EQ(bob.Call("friend_accept", {{"id", ann.id}})["ok"], true);
    ASSERT_EQ(ann.Expect("friend_event")["kind"], "accepted");
    EXPECT_EQ(ann.Call("friends")["friends"][0]["online"], true);
    Client bob2;
    ASSERT_TRUE(bob2.Connect(b.Port()));
    // The invitation, its acceptance on node B, the match on node A.
    Json inv = ann.Call("invite", {{"id", bob.id}});
    ASSERT_EQ(inv["ok"], true) << inv.dump();
    Json got = bob.Expect("invitation");
    EXPECT_EQ(got["nick"], "Ann");
    bob.Call("invite_accept", {{"invitation", got["invitation"]}});
    Json sa = ann.Expect("match_start"), sb = bob.Expect("match_start");
    ASSERT_TRUE(sa.is_object());
    ASSERT_TRUE(sb.is_object());
    EXPECT_EQ(sa["match"], sb["match"]);
    // The match lives on the inviter's node, so Bob's match_start points him to an address other
    // than the one he is connected to.
    EXPECT_EQ(sb["address"], a.server().Address());
    EXPECT_EQ(sb["node"], "node-a");
    // Bob goes to the match's node with his own account and plays there.
    Client bobThere;
    ASSERT_TRUE(bobThere.ConnectAddress(sb["address"]));
    // The account was made through node B. Its id and secret work on node A because both nodes
    // read the same store.
    bobThere.SignIn(bob.id, bob.secret);
    // Each player joins with the token from his own match_start.
    ASSERT_EQ(ann.Call("match_join", {{"match", sa["match"]}, {"token", sa["token"]}})["ok"], true);
    ASSERT_EQ(bobThere.Call("match_join", {{"match", sb["match"]}, {"token", sb["token"]}})["ok"], true);
    ann.Expect("match_ready");
    auto in = EncodeInput(1, 77);
    ann.SendBinary(in.data(), in.size());
    std::optional<RelayedInput> r;
    // JSON messages such as match_ready may come before the input, so up to ten messages are
    // looked at until a binary one turns up.
    for (int i = 0; i < 10 && !r; ++i)
        if (auto m = bobThere.Next(5); m && m->binary) r = DecodeRelayedInput(m->data);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->buttons, 77);
    // Bob leaves node B: Ann on node A hears he is still online (his match connection is).
    bob.Drop();
    bob2.Drop();
    // A null result means that no presence event came within a second. Bob is still signed in
    // through bobThere on node A.
    Json early = ann.Expect("presence", 1);
    EXPECT_TRUE(early.is_null()) << early.dump();
    bobThere.Drop();
    // With bobThere gone, Bob has no signed-in connection on either node, and now the event must
    // come.
    Json p = ann.Expect("presence", 5);
    EXPECT_EQ(p["online"], false);
}

// kill -9 of a node: its players' friends on another node hear they went offline, and both
// players of a match it held hear the match is over, within a few heartbeats.
TEST(ServerNodes, AKilledNodesPlayersAndMatchesAreToldOnTheOtherNode) {
    if (!PgCluster::Get().Ready()) GTEST_SKIP() << "PostgreSQL tests skipped: " << PgCluster::Get().Why();
    const std::string store = PgCluster::Get().NewDatabase();
    // Node A runs as a process of its own so that it can be killed without taking the test along.
    // Node B lives in the test process.
    auto [pid, out] =
        Spawn({IRONVALE_SERVER_BINARY, "--listen", "127.0.0.1:0", "--store", store, "--node-id", "node-a"}, true);
    ASSERT_GT(pid, 0);
    Json listening = ReadLogUntil(out, "listening");
    ASSERT_TRUE(listening.is_object());
    ServerOptions ob = QuickOptions(store);
    ob.nodeId = "node-b";
    Node b(ob);
    Client ann, bob;
    ASSERT_TRUE(ann.Connect(uint16_t(listening["port"])));
    ASSERT_TRUE(bob.Connect(b.Port()));
    ann.SignUp("d-ann", "Ann");
    bob.SignUp("d-bob", "Bob");
    ASSERT_EQ(ann.Call("friend_request", {{"id", bob.id}})["ok"], true);
    ASSERT_EQ(bob.Expect("friend_event")["kind"], "request");
    ASSERT_EQ(bob.Call("friend_accept", {{"id", ann.id}})["ok"], true);
    ASSERT_EQ(ann.Call("invite", {{"id", bob.id}})["ok"], true);
    // While the store cannot take the match, nobody hears of it: a node killed before it was
    // stored would leave a match no other node knows to end.
    auto other = OpenDb(store);
    // The lock lasts until the transaction ends, so it needs an explicit one.
    other->Exec("BEGIN");
    // In PostgreSQL this mode blocks writes by other sessions but lets plain reads through, so
    // node A can look at matches but cannot store the new one.
    other->Exec("LOCK TABLE matches IN EXCLUSIVE MODE");
    // The inner Expect runs first and supplies the id of the invitation to accept.
    bob.Call("invite_accept", {{"invitation", bob.Expect("invitation")["invitation"]}});
    EXPECT_TRUE(bob.Expect("match_start", 1).is_null()) << "the match was announced before it was stored";
    // Releasing the lock lets the waiting write finish. The match_start held back until now must
    // then arrive.
    other->Exec("COMMIT");
    Json start = bob.Expect("match_start");
    ASSERT_EQ(start["node"], "node-a");

    // SIGKILL cannot be caught, so node A gets no chance to close its match or sign its players
    // off. Node B has to find out by itself.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(out);
    // Node B learns of the loss from heartbeats that stop coming, hence a wait of up to 15 instead
    // of an immediate answer.
    Json gone = bob.Expect("presence", 15);
    EXPECT_EQ(gone["id"], ann.id) << gone.dump();
    EXPECT_EQ(gone["online"], false) << gone.dump();
    Json end = bob.Expect("match_end", 15);
    EXPECT_EQ(end["match"], start["match"]) << end.dump();
    EXPECT_EQ(end["reason"], "the match was lost: the server that held it stopped");
    // The stored view must agree with the event: a fresh list from node B shows Ann offline too.
    EXPECT_EQ(bob.Call("friends")["friends"][0]["online"], false);
}

}  // namespace
}  // namespace iv::server::test
