/*
 * Checks a logged match, then runs it in a headless battle whose link is a LogLink in place of a
 * server. ReplayMatch turns the JSON into two input lists and two hash maps. LogLink hands all the
 * inputs over on its first Poll and collects the hashes the battle sends, and the two sets of
 * hashes are then joined by frame number. The log is checked in full before the battle's folder
 * and engine are made.
 */
#include "app/MatchReplay.h"

#include <array>
#include <map>
#include <vector>

#include "app/Game.h"
#include "app/OnlineBattle.h"
#include "app/OnlineWindowBattle.h"
#include "battle/Lockstep.h"
#include "platform/core/JsonText.h"

namespace iv::app {

namespace {
// The relay as the log left it: it takes the game in as one started again mid-match and hands
// over both sides' inputs; the hashes the game sends are kept to compare.
class LogLink : public MatchLink {
public:
    // Only a reference is kept, so the two input lists must outlive the link; ReplayMatch declares
    // them before it.
    explicit LogLink(const std::array<std::vector<uint16_t>, 2>& log) : inputs(log) {}
    void SendInput(uint32_t, uint16_t) override {}
    // Keyed by frame, so a hash sent again for the same frame replaces the earlier one.
    void SendHash(uint32_t frame, uint64_t hash) override { sent[frame] = hash; }
    void SendPing() override {}
    void Leave() override {}
    void Rejoin(uint32_t) override {}
    void Poll(double, std::vector<LinkEvent>& out) override {
        // The whole log goes out in one batch; later polls add nothing, or each input would arrive
        // again.
        if (told) return;
        told = true;
        LinkEvent joined;
        joined.kind = LinkEvent::Kind::Joined;
        // The match is joined at the frame after side 0's last logged one: 600 logged inputs give
        // frame 601.
        joined.frame = static_cast<uint32_t>(inputs[0].size()) + 1;
        out.push_back(joined);
        for (int side = 0; side < 2; ++side)
            for (size_t f = 0; f < inputs[side].size(); ++f) {
                LinkEvent e;
                e.kind = LinkEvent::Kind::Input;
                e.side = side;
                // The lists count from 0 and frames from 1, so inputs[side][0] holds the buttons
                // of frame 1.
                e.frame = static_cast<uint32_t>(f + 1);
                e.buttons = inputs[side][f];
                out.push_back(e);
            }
        // No end: the games' hashes go out only while the match lasts, and the replay stops
        // where the log does, at the first frame it has no inputs for.
    }
    const std::map<uint32_t, uint64_t>& Sent() const { return sent; }

private:
    const std::array<std::vector<uint16_t>, 2>& inputs;
    std::map<uint32_t, uint64_t> sent;
    bool told = false;
};

// Refuses the list at the first entry that is not an unsigned number of 16 bits: 65535 passes,
// 65536 and -1 do not. Entries read before the bad one stay in out, so the caller must drop out on
// false.
bool ReadButtons(const nlohmann::json& list, std::vector<uint16_t>& out) {
    if (!list.is_array() || list.size() > Lockstep::kMaxFrames) return false;
    for (const auto& b : list) {
        if (!b.is_number_unsigned() || b.get<uint64_t>() > 0xffff) return false;
        out.push_back(static_cast<uint16_t>(b.get<uint64_t>()));
    }
    return true;
}

bool ReadHashes(const nlohmann::json& sides, std::array<std::map<uint32_t, uint64_t>, 2>& out) {
    // Hashes may be left out: both maps then stay empty and no frame is compared.
    if (sides.is_null()) return true;
    if (!sides.is_array() || sides.size() != 2) return false;
    for (size_t s = 0; s < 2; ++s) {
        if (!sides[s].is_object()) return false;
        for (const auto& [frame, hash] : sides[s].items()) {
            char* end = nullptr;
            const unsigned long f = std::strtoul(frame.c_str(), &end, 10);
            // strtoul leaves end at the first character it could not read, so "60" is taken as
            // frame 60 while "60x" is refused. Frame 0 is refused since frames start at 1.
            if (frame.empty() || *end || f == 0 || f > Lockstep::kMaxFrames || !hash.is_number_unsigned()) return false;
            out[s][static_cast<uint32_t>(f)] = hash.get<uint64_t>();
        }
    }
    return true;
}
}  // namespace

nlohmann::ordered_json ReplayMatch(const std::string& logText, const Options& run, std::string& error) {
    std::string why;
    auto parsed = JsonText::Parse(logText, why);
    if (!parsed || !parsed->is_object()) {
        error = "not a match's log: " + (why.empty() ? "not a JSON object" : why);
        return nullptr;
    }
    const nlohmann::json& j = *parsed;
    std::array<std::vector<uint16_t>, 2> inputs;
    std::array<std::map<uint32_t, uint64_t>, 2> logged;
    const auto& nicks = j.contains("nicks") ? j["nicks"] : nlohmann::json();
    // The order matters: each key is looked for and its type tested before its value is read, and
    // the first failure stops the chain. The level is read as 64 bits so that a huge number fails
    // the range test and is not cut down to fit it. The readers at the end also fill inputs and
    // logged.
    if (!j.contains("level") || !j["level"].is_number_integer() || j["level"].get<int64_t>() < 1 ||
        j["level"].get<int64_t>() > 9999 || !j.contains("seed") || !j["seed"].is_number_unsigned() ||
        !nicks.is_array() || nicks.size() != 2 || !nicks[0].is_string() || !nicks[1].is_string() ||
        !j.contains("inputs") || !j["inputs"].is_array() || j["inputs"].size() != 2 ||
        !ReadButtons(j["inputs"][0], inputs[0]) || !ReadButtons(j["inputs"][1], inputs[1]) ||
        !ReadHashes(j.contains("hashes") ? j["hashes"] : nlohmann::json(), logged)) {
        error = "not a match's log: it needs level, seed, nicks [2], inputs [2] of buttons and hashes [2]";
        return nullptr;
    }
    BattleFolder folder;
    if (folder.path.empty()) {
        error = "cannot make a folder for the battle's profile";
        return nullptr;
    }
    OnlineMatch side;
    // The battle is played as side 0, so the nicks go in as logged: the first is its own, the
    // second the opponent's.
    side.side = 0;
    side.seed = j["seed"].get<uint64_t>();
    side.level = j["level"].get<int>();
    side.nick = nicks[0].get<std::string>();
    side.opponentNick = nicks[1].get<std::string>();
    Options o;
    o.headless = true;
    o.level = side.level;
    o.seed = side.seed;
    o.players = 2;
    o.dataDir = folder.path;
    o.verbose = run.verbose;
    HeadlessRun battle(o);
    if (!battle.ok()) {
        error = "the battle could not be set up";
        return nullptr;
    }
    LogLink link(inputs);
    battle.GoOnline(link, side);
    // Every input is at hand: the lockstep never waits, and its clock only paces the pings.
    double now = 0;
    while (!battle.Done() && battle.Turn(now)) now += Lockstep::kFrameSeconds;
    auto report = battle.Report();
    int64_t checked = 0;
    bool alike = true;
    // One sent hash is held against each side that logged the frame: if both logged frame 60,
    // checked goes up by 2. A single difference turns alike false for good. With no frame in
    // common alike stays true and checked is 0, so the two must be read together.
    for (const auto& [frame, hash] : link.Sent())
        for (const auto& side : logged)
            if (auto it = side.find(frame); it != side.end()) {
                ++checked;
                alike = alike && it->second == hash;
            }
    nlohmann::ordered_json result;
    result["level"] = side.level;
    result["reached_tally"] = report["online"].value("reached_tally", false);
    result["frames"] = report.value("frames", int64_t(0));
    result["hashes_checked"] = checked;
    result["hashes_alike"] = alike;
    result["state_hash"] = report.value("state_hash", std::string());
    result["players"] = nlohmann::ordered_json::array();
    for (size_t p = 0; p < 2; ++p) {
        // A report without two players gives an empty object here, and so a score of 0 for each
        // nick.
        const auto& player = report.contains("players") && report["players"].size() == 2
                                 ? report["players"][p]
                                 : nlohmann::ordered_json::object();
        result["players"].push_back({{"nick", nicks[p]}, {"score", player.value("score", 0)}});
    }
    return result;
}

}  // namespace iv::app
