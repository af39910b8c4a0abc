#include "support/PlayServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace iv::test {

PlayServerProcess::PlayServerProcess(const std::string& storePath, uint16_t wantedPort,
                                     std::vector<std::string> extra) {
#ifdef IRONVALE_SERVER_BINARY
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe";
        return;
    }
    // The tests' games play unpaced, far above a player's 60 inputs a second: under the
    // default rate limit (200) the server closes them now and then, and a match that ends
    // while one is away is refused to it. The limit itself is tested on the server in-process.
    std::vector<std::string> argv = {IRONVALE_SERVER_BINARY,
                                     "--listen",
                                     "127.0.0.1:" + std::to_string(wantedPort),
                                     "--store",
                                     storePath,
                                     "--game",
                                     IRONVALE_BINARY,
                                     "--rate",
                                     "100000",
                                     "--burst",
                                     "200000"};
    for (auto& e : extra) argv.push_back(e);
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    // The first lines until "listening" tell the port; the rest is kept for Log().
    reader = std::thread([this] {
        std::string line;
        char buf[4096];
        for (;;) {
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] != '\n') {
                    line += buf[i];
                    continue;
                }
                const auto j = nlohmann::json::parse(line, nullptr, false);
                std::lock_guard<std::mutex> hold(lock);
                log += line + "\n";
                if (j.is_object() && j.value("event", "") == "listening") {
                    port = j.value("port", uint16_t(0));
                    told = true;
                    toldPort.notify_all();
                }
                line.clear();
            }
        }
        std::lock_guard<std::mutex> hold(lock);
        told = true;
        toldPort.notify_all();
    });
    std::unique_lock<std::mutex> hold(lock);
    toldPort.wait_for(hold, std::chrono::seconds(20), [&] { return told; });
    if (port == 0) {
        why = "the server did not say it was listening within 20 s";
        return;
    }
    url = "ws://127.0.0.1:" + std::to_string(port) + "/";
#else
    (void)storePath;
    (void)wantedPort;
    (void)extra;
    why = "built without the play server";
#endif
}

void PlayServerProcess::Kill() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    if (reader.joinable()) reader.join();
    if (out >= 0) close(out);
    out = -1;
}

PlayServerProcess::~PlayServerProcess() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        // The drain waits for clients a few seconds at most; then it is ended.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            usleep(20000);
        }
    }
    Kill();
}

std::string PlayServerProcess::Log() {
    std::lock_guard<std::mutex> hold(lock);
    return log;
}

}  // namespace iv::test
