/*
 * Decides whether a claimed score or a finished match holds up by having the game play it again
 * and comparing what it reports. Both checks make a private temporary folder, write the input
 * there, run the game against a deadline and read the last line of its stdout as JSON. They differ
 * in the file they write and the fields they demand of the result. What goes wrong on the way ends
 * up as a reason in the verdict, since both catch standard exceptions.
 */
#include "RatingCheck.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "Secrets.h"

extern char** environ;

namespace iv::server {

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("ironvale-rating-" + RandomHex(8));
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_all);
    }
    ~TempFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Runs argv; its stdout (at most maxOutput bytes) or nullopt with the reason.
std::optional<std::string> RunBounded(const std::vector<std::string>& argv, double seconds, size_t maxOutput,
                                      std::string& reason) {
    int out[2];
    // Replays can run on several threads at once. Without O_CLOEXEC another child could inherit
    // this pipe's write end, and the read below would not see the end of output until that child
    // had gone too.
    if (pipe2(out, O_CLOEXEC) != 0) {
        reason = "cannot make a pipe";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    // posix_spawn wants pointers to non-const characters; they point into argv's own strings,
    // which outlive the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or read would never report the end of the
    // output.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        reason = "cannot start the game for the replay";
        return std::nullopt;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the top of the loop works out the
        // time left from the one fixed deadline.
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        // Beyond the cap the output is still read but thrown away, so the child does not block on
        // a full pipe.
        if (text.size() < maxOutput) text.append(buf, size_t(n));
    }
    close(out[0]);
    // Killed before the wait, which would otherwise last as long as the child does. waitpid
    // follows in either case, so no zombie is left.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut) {
        reason = "the replay took longer than " + std::to_string(int(seconds)) + " s";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        reason = "the recording could not be replayed";
        return std::nullopt;
    }
    return text;
}

// Writes `text` to `file`, replays it with the game (`mode` is --replay or --replay-match) on a
// data folder of its own, and gives the run's JSON line: its last line. Null with `reason` set
// when the file could not be written, the game did not end well in time, or gave no JSON.
nlohmann::json ReplayWithTheGame(const ReplayLimits& limits, const std::string& mode, const fs::path& file,
                                 const std::string& text, const std::string& what, std::string& reason) {
    const fs::path data = file.parent_path() / "data";
    fs::create_directories(data);
    {
        // The enclosing block destroys the stream, and so flushes and closes the file, before the
        // game is started on it.
        std::ofstream f(file, std::ios::binary);
        f.write(text.data(), std::streamsize(text.size()));
        if (!f) {
            reason = "cannot keep " + what + " for its replay";
            return nullptr;
        }
    }
    auto out = RunBounded({limits.gameBinary, "--headless", mode, file.string(), "--data-dir", data.string()},
                          limits.seconds, limits.maxOutput, reason);
    if (!out) return nullptr;
    while (!out->empty() && out->back() == '\n') out->pop_back();
    // With the trailing newlines gone, the text after the last one left is the result: "a\n{...}"
    // gives "{...}", and output of a single line is taken whole.
    const auto nl = out->rfind('\n');
    auto line = nlohmann::json::parse(nl == std::string::npos ? *out : out->substr(nl + 1), nullptr, false);
    if (!line.is_object()) {
        reason = "the replay gave no result";
        return nullptr;
    }
    return line;
}

}  // namespace

RatingVerdict CheckRating(const RatingClaim& claim, const ReplayLimits& limits) {
    RatingVerdict v;
    try {
        TempFolder folder;
        const auto j = ReplayWithTheGame(limits, "--replay", folder.path / "run.jsonl", claim.recording,
                                         "the recording", v.reason);
        if (j.is_null()) return v;
        if (!j.value("replay_matches", false)) {
            v.reason = "the replay does not reach the recorded state";
            return v;
        }
        // A recording of one battle is rated on that battle's own points, which the game reports
        // as the battle reached its tally; a whole run's on the run's score.
        const bool oneBattle = j.contains("rated") && j["rated"].is_object();
        const auto& result = oneBattle ? j["rated"] : j;
        // A missing field reads as -1, which lies outside the range the message decoder admits for
        // level and score, so it cannot equal a claim that came that way.
        const int64_t level = result.value("level", int64_t(-1));
        const int64_t score = result.value(oneBattle ? "score" : "sessionScore", int64_t(-1));
        if (level != claim.level) {
            v.reason = "the replay plays level " + std::to_string(level) + ", not " + std::to_string(claim.level);
            return v;
        }
        if (score != claim.score) {
            v.reason = "the replay scores " + std::to_string(score) + ", not " + std::to_string(claim.score);
            return v;
        }
        v.accepted = true;
        v.frames = j.value("frames", int64_t(0));
        v.stateHash = j.value("state_hash", std::string());
    } catch (const std::exception& e) {
        // value() throws when a field has another type than its default, and that can happen after
        // accepted was set.
        v.accepted = false;
        v.reason = std::string("the replay failed: ") + e.what();
    }
    return v;
}

MatchVerdict CheckMatch(const MatchLog& log, const ReplayLimits& limits) {
    MatchVerdict v;
    try {
        TempFolder folder;
        nlohmann::json j;
        j["level"] = log.level;
        j["seed"] = log.seed;
        j["nicks"] = log.nicks;
        j["inputs"] = log.inputs;
        j["hashes"] = nlohmann::json::array();
        for (const auto& side : log.hashes) {
            nlohmann::json frames = nlohmann::json::object();
            // JSON object keys are strings, so frame 120 is written under "120".
            for (const auto& [frame, hash] : side) frames[std::to_string(frame)] = hash;
            j["hashes"].push_back(frames);
        }
        const auto line = ReplayWithTheGame(limits, "--replay-match", folder.path / "match.json", j.dump(),
                                            "the match's log", v.reason);
        if (line.is_null()) return v;
        const auto& r = line.is_object() && line.contains("match_replay") ? line["match_replay"] : nlohmann::json();
        if (!r.is_object() || !r.contains("players") || !r["players"].is_array() || r["players"].size() != 2) {
            v.reason = "the replay gave no result";
            return v;
        }
        if (!r.value("reached_tally", false)) {
            v.reason = "the battle did not reach its tally";
            return v;
        }
        // With no hash checked, "alike" would say nothing, so a count of 0 is refused too.
        if (!r.value("hashes_alike", false) || r.value("hashes_checked", int64_t(0)) == 0) {
            v.reason = "the replay does not reach the states the games sent";
            return v;
        }
        for (size_t p = 0; p < 2; ++p) v.scores[p] = r["players"][p].value("score", int64_t(0));
        v.frames = r.value("frames", int64_t(0));
        v.stateHash = r.value("state_hash", std::string());
        // Set last, so an exception while reading the scores leaves the match unrated.
        v.rated = true;
    } catch (const std::exception& e) {
        v.reason = std::string("the replay failed: ") + e.what();
    }
    return v;
}

}  // namespace iv::server
