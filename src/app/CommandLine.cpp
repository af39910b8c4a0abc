/*
 * Turns the words of a command line into an Options value, or into a one-line message saying why
 * it cannot. Two tables built on each call drive it: one maps an option to a setter that checks
 * and stores its value, the other maps a switch to the bool it turns on. A single pass from left
 * to right looks each word up and stops at the first error. Rules that tie several options
 * together are tested after that pass, so the order in which the options were typed does not
 * matter to them.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/TextNumbers.h"
#include "platform/net/WebSocketUrl.h"
#include "platform/services/DesktopApplication.h"

namespace iv::app {

namespace {
bool ToInt64(const std::string& text, int64_t& out) { return ParseInt64(text, out); }
bool ToDouble(const std::string& text, double& out) { return ParseDouble(text, out); }
}  // namespace

// One literal, joined from adjacent pieces by the compiler. Nothing ties it to the tables in
// ParseCommandLine, so a new option needs its line here as well as its table entry.
const char* UsageText() {
    return "usage: ironvale [options]\n"
           "  --headless            no window and no audio device; prints one JSON line at the end\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds (simulated time when headless)\n"
           "  --until-scene NAME    stop at the end of the frame in which scene NAME loaded\n"
           "  --scene NAME          start in scene NAME\n"
           "  --level N             start a battle of level N\n"
           "  --seed N              seed of the shared random generator\n"
           "  --data-dir DIR        folder of the saved data\n"
           "  --input FILE          timed input events (see README)\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --autoplay [N]        a bot drives player 1's tank; N = 2: a bot for each player\n"
           "  --players N           1 or 2: the battle's players on one screen\n"
           "  --dev                 run as the desktop editor platform\n"
           "  --ping-host HOST      address of the connectivity check\n"
           "  --ads FILE            house-ad network settings\n"
           "  --remote-config FILE  remote configuration values\n"
           "  --store-page URL      the game's page in the app store (http or https)\n"
           "  --level-csv FILE      build this level CSV in the level maker (scene LevelMaker)\n"
           "  --play-csv FILE       play the 26 x 26 field of this level CSV in battle\n"
           "  --window-size WxH     the window's size; taller than wide lays the game out for portrait\n"
           "  --controls            the JSON line lists the pressable controls of the last screen\n"
           "  --play-server URL     the play server of online games (ws:// or wss://), kept as the setting\n"
           "  --play-server-ca FILE wss:// also trusts the certificates of this PEM file (a private CA)\n"
           "  --nick NAME           the player's nickname (kept in the profile)\n"
           "  --invite NICK         online: befriend NICK and invite them to a battle once they are online\n"
           "  --accept-invitations  online: accept friend requests and invitations as they come\n"
           "  --online-seconds S    online: give up (exit status 3) when no match is ready after S s (60)\n"
           "  --submit-rating       online: send the finished run's score with its --record file\n"
           "  --record FILE         record the run (options and every frame's input) for --replay\n"
           "  --replay FILE         play a recorded run back (headless or in a window)\n"
           "  --replay-match FILE   play an online match again from the play server's log of it (headless)\n"
           "  --unpaced             a headless online battle runs as fast as the link allows, not 60 frames a second\n"
           "  --verbose             every log line on stderr, not only warnings and errors\n"
           "  --version             print the version and exit\n"
           "  --help                print this and exit\n";
}

// The scan starts at index 0 and treats that word as an option, so args must not hold the
// program's name. A repeated option overwrites the earlier value: "--level 3 --level 5" gives
// level 5. error is written only on the paths that return nullopt.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Only the --play-server setter fills this in. A refused value ends the parse at once, so the
    // reason cannot end up in another option's message.
    std::string badValueReason;  // a value's own complaint, when it has one
    using Setter = std::function<bool(const std::string&)>;
    // A setter returns false to refuse its value. Several store first and test afterwards, which
    // does no harm because a refusal discards the whole of o. The lambdas hold references to o and
    // badValueReason, so the table must not outlive this call.
    const std::map<std::string, Setter> withValue = {
        {"--frames",
         [&](const std::string& v) {
             int64_t n;
             // Zero is allowed and differs from leaving the option out: frames then holds 0, and
             // ShouldStop ends the run before its first frame.
             if (!ToInt64(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
        {"--seconds",
         [&](const std::string& v) {
             double s;
             if (!ToDouble(v, s) || s < 0) return false;
             o.seconds = s;
             return true;
         }},
        {"--until-scene",
         [&](const std::string& v) {
             o.untilScene = v;
             // An empty string in Options means the option was not given, so an empty value is
             // refused here rather than silently ignored. The other name and file options follow
             // the same rule.
             return !v.empty();
         }},
        {"--scene",
         [&](const std::string& v) {
             o.scene = v;
             return !v.empty();
         }},
        {"--level",
         [&](const std::string& v) {
             int64_t n;
             // The range is tested on the 64-bit number, before the cast to int could cut it
             // short. Level 0 passes and still counts as given, since level is an optional.
             if (!ToInt64(v, n) || n < 0 || n > 100000) return false;
             o.level = static_cast<int>(n);
             return true;
         }},
        {"--seed",
         [&](const std::string& v) {
             int64_t n;
             // A negative seed would wrap in the unsigned cast: -1 would become
             // 18446744073709551615.
             if (!ToInt64(v, n) || n < 0) return false;
             o.seed = static_cast<uint64_t>(n);
             return true;
         }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--input",
         [&](const std::string& v) {
             o.inputFile = v;
             return !v.empty();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--ping-host",
         [&](const std::string& v) {
             o.pingHost = v;
             return !v.empty();
         }},
        {"--ads",
         [&](const std::string& v) {
             o.adsFile = v;
             return !v.empty();
         }},
        {"--remote-config",
         [&](const std::string& v) {
             o.remoteConfigFile = v;
             return !v.empty();
         }},
        {"--record",
         [&](const std::string& v) {
             o.recordFile = v;
             return !v.empty();
         }},
        {"--replay",
         [&](const std::string& v) {
             o.replayFile = v;
             return !v.empty();
         }},
        {"--replay-match",
         [&](const std::string& v) {
             o.replayMatch = v;
             return !v.empty();
         }},
        {"--level-csv",
         [&](const std::string& v) {
             o.levelCsv = v;
             return !v.empty();
         }},
        {"--play-csv",
         [&](const std::string& v) {
             o.playCsv = v;
             return !v.empty();
         }},
        {"--players",
         [&](const std::string& v) {
             // Compared as text, so "02" is refused although it reads as 2.
             if (v != "1" && v != "2") return false;
             o.players = v == "2" ? 2 : 1;
             return true;
         }},
        {"--window-size",
         [&](const std::string& v) {
             // "540x960" splits at index 3 into 540 and 960. The test for npos must come first,
             // because x + 1 would wrap to 0 without a separator.
             const size_t x = v.find_first_of("xX");
             int64_t w, h;
             if (x == std::string::npos || !ToInt64(v.substr(0, x), w) || !ToInt64(v.substr(x + 1), h)) return false;
             if (w < 1 || h < 1 || w > 100000 || h > 100000) return false;
             o.windowSize = std::make_pair(static_cast<int>(w), static_cast<int>(h));
             return true;
         }},
        {"--play-server-ca",
         [&](const std::string& v) {
             o.playServerCa = v;
             return !v.empty();
         }},
        {"--play-server",
         [&](const std::string& v) {
             std::string why;
             if (!net::ParseWebSocketUrl(v, why)) {
                 badValueReason = why;
                 return false;
             }
             // The parse above only judges the address; what is kept is the text as typed.
             o.playServer = v;
             return true;
         }},
        {"--nick",
         [&](const std::string& v) {
             // size() counts bytes, not letters: a nick in two-byte UTF-8 letters can have at most
             // 16.
             if (v.empty() || v.size() > 32) return false;
             // Without the cast, the bytes of UTF-8 letters would be negative where char is
             // signed, and would be refused as control characters.
             for (const char c : v)
                 if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
             // Spaces alone make no nick; spaces around or inside one are kept.
             if (v.find_first_not_of(' ') == std::string::npos) return false;
             o.nick = v;
             return true;
         }},
        {"--invite",
         [&](const std::string& v) {
             o.invite = v;
             return !v.empty() && v.size() <= 32;
         }},
        {"--online-seconds",
         [&](const std::string& v) {
             double s;
             if (!ToDouble(v, s) || s <= 0 || s > 3600) return false;
             o.onlineSeconds = s;
             return true;
         }},
        {"--store-page",
         [&](const std::string& v) {
             o.storePage = v;
             return DesktopApplication::IsSafeWebAddress(v);
         }},
    };
    // The pointers lead into o, so o must stay where it is until the scan is over. --help only
    // sets its flag: the words after it are still parsed and can still fail.
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                                {"--dev", &o.dev},
                                                {"--help", &o.help},
                                                {"--controls", &o.controls},
                                                {"--version", &o.version},
                                                {"--verbose", &o.verbose},
                                                {"-h", &o.help},
                                                {"--unpaced", &o.unpaced},
                                                {"--accept-invitations", &o.acceptInvitations},
                                                {"--submit-rating", &o.submitRating}};

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Handled before the tables because its value is optional, which neither table can
        // express. Only an exact "1" or "2" is consumed: "--autoplay --headless" gives one bot and
        // leaves --headless to the next turn, while "--autoplay 3" fails on "3" as an unknown
        // option.
        if (a == "--autoplay") {
            // The count is optional: a bot for player 1, or (2) for both.
            o.autoplay = 1;
            if (i + 1 < args.size() && (args[i + 1] == "1" || args[i + 1] == "2"))
                o.autoplay = args[++i] == "2" ? 2 : 1;
            continue;
        }
        if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
            continue;
        }
        auto w = withValue.find(a);
        if (w == withValue.end()) {
            error = "unknown option " + a + " (try --help)";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return std::nullopt;
        }
        // The next word is taken as the value whatever it looks like: "--scene --headless" asks
        // for a scene named "--headless". The increment keeps the loop from reading the value as
        // an option.
        const std::string& v = args[++i];
        if (!w->second(v)) {
            error = "bad value \"" + v + "\" for " + a;
            if (!badValueReason.empty()) error += ": " + badValueReason;
            return std::nullopt;
        }
    }
    // Only an address given on this command line counts here, not one kept in the settings from an
    // earlier run.
    if ((!o.invite.empty() || o.acceptInvitations || o.submitRating) && o.playServer.empty()) {
        error = "--invite, --accept-invitations and --submit-rating need --play-server URL";
        return std::nullopt;
    }
    // The recording is read back from its file once the run has finished, so there must be a file
    // to read.
    if (o.submitRating && o.recordFile.empty()) {
        error = "--submit-rating sends the run's recording: it needs --record FILE";
        return std::nullopt;
    }
    // RunGame holds a single InputReplay, which either loads a recording or writes one.
    if (!o.recordFile.empty() && !o.replayFile.empty()) {
        error = "--record and --replay do not go together";
        return std::nullopt;
    }
    // o.level is tested for being present, not for its value, so --level 0 conflicts too.
    if (!o.playCsv.empty() && (!o.scene.empty() || o.level)) {
        error = "--play-csv starts its own battle; it cannot go with --scene or --level";
        return std::nullopt;
    }
    return o;
}

}  // namespace iv::app
