// ironvale-loadtest: simulated players against one play-server node on a loopback address.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LoadPlayers.h"

namespace {

// Goes to stdout for --help, and to stderr after the message each time Fail ends the program.
const char* kUsage =
    "usage: ironvale-loadtest [--host 127.0.0.1] --port PORT [--players N] [--seconds S] [--rate N]\n"
    "                         [--threads N] [--processes P] [--setup-seconds S] [--connect-rate N] [--reconnect on]\n"
    "                         [--busy-poll on (client threads spin: no wake-ups on the server's core)]\n"
    "                         [--grace-seconds S (wait for inputs on their way, default 1)]\n"
    "                         [--netns NAME (inside `ip netns exec NAME`: any --host there)]\n"
    "                         [--ratings K --recording FILE --level N --score N]\n"
    "  N players (even) on the loopback address sign in, befriend, invite and play N/2 matches,\n"
    "  each side sending --rate inputs a second for S seconds; prints connections held, relay\n"
    "  latency p50 / p99 / max and lost, duplicated and reordered inputs. Exit status 1 when an\n"
    "  input was lost or a match did not start. --reconnect on makes lost connections again and\n"
    "  signs them in with their secrets; --ratings K has the first K players submit the recording's\n"
    "  score. --processes P splits the players over P processes (the threads too), one report for\n"
    "  all of them.\n";

// True when this process runs in the network namespace NAME made by `ip netns add` (a test's
// own, as scripts/server-netfault makes them).
bool InNamedNetworkNamespace(const std::string& name) {
    // A namespace is known by the inode and device of its file, so this process is inside NAME
    // when /proc/self/ns/net and /run/netns/NAME give the same pair. An empty name, or one with a
    // slash that could lead out of /run/netns, is refused before either file is looked at, and a
    // file that cannot be read counts as a no.
    struct stat mine {
    }, named{};
    return !name.empty() && name.find('/') == std::string::npos && stat("/proc/self/ns/net", &mine) == 0 &&
           stat(("/run/netns/" + name).c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
           mine.st_dev == named.st_dev;
}

// The run's pairs shared out over `processes` children, each reporting down a pipe.
iv::server::LoadReport RunInProcesses(const iv::server::LoadOptions& o, int processes) {
    // The first pairs % processes children take one pair more. 20 players over 3 processes are 10
    // pairs, shared 4, 3 and 3, with first players 0, 8 and 14.
    const int pairs = o.players / 2;
    std::vector<std::pair<pid_t, int>> children;
    int firstPair = 0;
    for (int i = 0; i < processes; ++i) {
        const int share = pairs / processes + (i < pairs % processes ? 1 : 0);
        iv::server::LoadOptions mine = o;
        mine.players = 2 * share;
        // Players keep their numbers in the whole run, so --ratings K is still the run's first K.
        mine.firstPlayer = 2 * firstPair;
        // Threads and connection rate are totals for the run, so each child gets its part: 2000
        // connections a second over 4 processes are 500 each. The division of threads rounds down
        // but never below one, so 2 threads over 4 processes still make 4.
        mine.threads = std::max(1, o.threads / processes);
        mine.connectPerSecond = o.connectPerSecond / processes;
        firstPair += share;
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("ironvale-loadtest: pipe");
            std::exit(2);
        }
        // Forked before this process has called RunLoad, so each child sets up its own run and
        // shares nothing with the others but the machine.
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("ironvale-loadtest: fork");
            std::exit(2);
        }
        if (pid == 0) {
            close(fds[0]);
            const std::string bytes = iv::server::ReportBytes(iv::server::RunLoad(mine));
            // A pipe may take fewer bytes than offered, so the rest is offered again from where it
            // stopped. Status 3 tells the parent that the report is cut short.
            for (size_t at = 0; at < bytes.size();) {
                const ssize_t n = write(fds[1], bytes.data() + at, bytes.size() - at);
                if (n <= 0) _exit(3);
                at += size_t(n);
            }
            // _exit and not exit: the child must not run the exit handlers or flush the stdio
            // buffers it copied from the parent.
            _exit(0);
        }
        // The parent has to give up its write end, or the read loop below would never see the end
        // of the pipe. Closing it before the next fork also keeps it out of the later children.
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    std::vector<iv::server::LoadReport> reports;
    bool allReported = true;
    // Each pipe is read to its end before its child is waited for; the other way round, a child
    // blocked on a full pipe would never exit. Children further down the list may block in write
    // until their turn, which costs nothing because their play is over by then.
    for (auto [pid, fd] : children) {
        std::string bytes;
        char chunk[1 << 16];
        for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        auto report = iv::server::ReportFromBytes(bytes);
        // A report counts only if it parses and its child exited with 0. One that fails is left
        // out, while the others are still merged and printed.
        if (!report || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            allReported = false;
            continue;
        }
        reports.push_back(std::move(*report));
    }
    auto all = iv::server::MergeReports(reports);
    // An error that a child did report is kept, as it says more than this one.
    if (!allReported && all.firstError.empty()) all.firstError = "a load process ended without its report";
    if (!allReported) all.matchesPlaying = -1;  // so that the run fails
    return all;
}

// Status 2 is for a run that could not start, apart from the 1 of a run that lost inputs or
// matches.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "ironvale-loadtest: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

double Number(const std::string& option, const char* text, double min, double max) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // The whole text must be the number: "12x" leaves end at the x and is refused. The range also
    // keeps the callers' casts within their types, such as 65535 for the uint16_t port; casts to
    // whole numbers cut the fraction, so 2.9 becomes 2.
    if (!end || *end || v < min || v > max)
        Fail(option + " takes a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    iv::server::LoadOptions o;
    bool havePort = false;
    int processes = 1;
    std::string netns;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Past --help, each option takes exactly one value, even the switches, which is why
        // --reconnect and --busy-poll want the word "on"; another word leaves them off.
        if (i + 1 >= argc) Fail(a + " needs a value");
        const char* v = argv[++i];
        if (a == "--host") {
            o.host = v;
        } else if (a == "--port") {
            o.port = uint16_t(Number(a, v, 1, 65535));
            havePort = true;
        } else if (a == "--players") {
            o.players = int(Number(a, v, 2, 100000));
        } else if (a == "--seconds") {
            o.seconds = Number(a, v, 0.1, 3600);
        } else if (a == "--rate") {
            o.rate = Number(a, v, 1, 1000);
        } else if (a == "--threads") {
            o.threads = int(Number(a, v, 1, 64));
        } else if (a == "--processes") {
            processes = int(Number(a, v, 1, 64));
        } else if (a == "--setup-seconds") {
            o.setupSeconds = Number(a, v, 1, 3600);
        } else if (a == "--grace-seconds") {
            o.graceSeconds = Number(a, v, 0, 600);
        } else if (a == "--netns") {
            netns = v;
        } else if (a == "--reconnect") {
            o.reconnect = std::string(v) == "on";
        } else if (a == "--busy-poll") {
            o.busyPoll = std::string(v) == "on";
        } else if (a == "--ratings") {
            o.ratings = int(Number(a, v, 0, 100000));
        } else if (a == "--recording") {
            std::ifstream in(v);
            std::stringstream text;
            text << in.rdbuf();
            if (!in) Fail(std::string("cannot read the recording ") + v);
            o.recording = text.str();
        } else if (a == "--level") {
            o.level = int64_t(Number(a, v, 0, 9999));
        } else if (a == "--score") {
            o.score = int64_t(Number(a, v, 0, 1e9));
        } else if (a == "--connect-rate") {
            o.connectPerSecond = Number(a, v, 1, 1e6);
        } else {
            Fail("unknown option \"" + a + "\"");
        }
    }
    if (!havePort) Fail("--port is needed");
    // Loopback only, or any address inside a test's own network namespace: this tool never
    // loads anyone else's machine.
    const bool loopback = o.host.rfind("127.", 0) == 0 || o.host == "::1";
    if (!loopback && !InNamedNetworkNamespace(netns))
        Fail(
            "--host must be a loopback address (127.x.x.x or ::1), unless run inside the test namespace named by "
            "--netns");
    // Each player holds a socket, so thousands of them can pass the usual soft limit on open
    // files. It is raised to the hard limit before RunInProcesses forks, since children inherit
    // it; if that fails, the run goes on with the old limit.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Checked after all options are read, so their order does not matter. It gives each child at
    // least one pair.
    if (processes > o.players / 2) Fail("--processes takes at most one process a pair of players");
    const auto report = processes > 1 ? RunInProcesses(o, processes) : iv::server::RunLoad(o);
    std::fputs(report.Text().c_str(), stdout);
    // 20 players need exactly 10 matches playing. The -1 set for a missing child report can never
    // equal that, so such a run ends with 1 even if no input was lost.
    return report.lost == 0 && report.matchesPlaying == o.players / 2 ? 0 : 1;
}
