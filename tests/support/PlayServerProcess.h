// A real ironvale-server as a child process on 127.0.0.1, on a port the system picks (or the
// one given, to start it again where it was), with its SQLite store in a folder of the caller's
// and a rate limit that unpaced games stay under.
// Its log (stdout, JSON lines) is read on a thread so the server never waits on a full pipe.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace iv::test {

class PlayServerProcess {
public:
    // Empty Url() when the server did not start within the time; Why() says why.
    explicit PlayServerProcess(const std::string& storePath, uint16_t port = 0, std::vector<std::string> extra = {});
    ~PlayServerProcess();
    PlayServerProcess(const PlayServerProcess&) = delete;
    PlayServerProcess& operator=(const PlayServerProcess&) = delete;

    const std::string& Url() const { return url; }
    uint16_t Port() const { return port; }
    const std::string& Why() const { return why; }
    // Gone at once, as a crashed machine goes: no close frames.
    void Kill();
    std::string Log();

private:
    pid_t pid = -1;
    int out = -1;
    uint16_t port = 0;
    std::string url, why;
    std::mutex lock;  // guards log, port and told
    std::condition_variable toldPort;
    bool told = false;
    std::string log;
    std::thread reader;
};

}  // namespace iv::test
