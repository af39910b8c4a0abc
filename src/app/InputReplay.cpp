/*
 * Turns a run's input into lines of JSON and back, so a run can be played again from a text file.
 * A recording goes through Record, which writes the header, then Frame once a frame, then Finish
 * for the closing line. A replay goes through Load or Parse, which check the text and fill the
 * header and the frame map, then RecordedOptions for the run's options, and then Frame again,
 * which now overwrites the input. Both directions lean on `last`, the input of the frame before:
 * carried forward by BeginFrame it predicts the next frame, and only frames that break the
 * prediction are stored. So Frame must be called for the frames in order, without gaps.
 */
#include "app/InputReplay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/RatedBattles.h"
#include "platform/core/JsonText.h"
#include "platform/core/TextFiles.h"

namespace iv::app {

namespace {
using Json = nlohmann::ordered_json;

// Writes the set keys by name, not by number, so the file does not depend on the order of the Key
// enum. ReadKeys turns the names back through KeyFromName.
template <size_t N>
Json KeyList(const std::array<bool, N>& keys) {
    Json list = Json::array();
    for (size_t i = 0; i < N; ++i)
        if (keys[i]) list.push_back(KeyName(static_cast<Key>(i)));
    return list;
}

// Buttons go out as their positions in the array, in rising order: flags set at 0 and 3 give
// [0,3]. Changing what a position means therefore changes how existing recordings play.
template <size_t N>
Json IndexList(const std::array<bool, N>& flags) {
    Json list = Json::array();
    for (size_t i = 0; i < N; ++i)
        if (flags[i]) list.push_back(i);
    return list;
}

// Reads what KeyList wrote. An absent field means no keys and is no error, because ToJson leaves
// empty lists out. One unknown name refuses the whole list rather than dropping a key, which would
// make the replay drift from the recorded run.
bool ReadKeys(const nlohmann::json& j, const char* field, std::array<bool, static_cast<size_t>(Key::Count)>& keys,
              std::string& error) {
    keys.fill(false);
    if (!j.contains(field)) return true;
    // The comma expression sets the message first and then returns false; the helpers below report
    // their errors the same way.
    if (!j[field].is_array()) return error = std::string(field) + " is not a list", false;
    for (const auto& name : j[field]) {
        auto key = name.is_string() ? KeyFromName(name.get<std::string>()) : std::nullopt;
        if (!key) return error = std::string("unknown key in ") + field, false;
        keys[static_cast<size_t>(*key)] = true;
    }
    return true;
}

// The counterpart of IndexList, with the same rule that an absent field means nothing is set. An
// index named twice just sets its flag again.
template <size_t N>
bool ReadIndices(const nlohmann::json& j, const char* field, std::array<bool, N>& flags, std::string& error) {
    flags.fill(false);
    if (!j.contains(field)) return true;
    if (!j[field].is_array()) return error = std::string(field) + " is not a list", false;
    for (const auto& i : j[field]) {
        // The parser stores whole numbers without a sign as unsigned, so -1 and 2.0 both fail the
        // first test. The comparison is made in 64 bits before the value is used as an index, so a
        // huge number cannot wrap into the array.
        if (!i.is_number_unsigned() || i.get<uint64_t>() >= N)
            return error = std::string("bad index in ") + field, false;
        flags[i.get<size_t>()] = true;
    }
    return true;
}

// An absent field reads as 0, the value for which ToJson writes nothing. The number is checked as
// a double, before the cast, so a value too large for a float is refused instead of becoming
// infinite; exactly 1000000 still passes.
bool ReadFloat(const nlohmann::json& j, const char* field, float& out, std::string& error) {
    out = 0;
    if (!j.contains(field)) return true;
    if (!j[field].is_number() || !std::isfinite(j[field].get<double>()) || std::fabs(j[field].get<double>()) > 1e6)
        return error = std::string(field) + " is not a number within +-1000000", false;
    out = static_cast<float>(j[field].get<double>());
    return true;
}

bool ReadBool(const nlohmann::json& j, const char* field, bool& out, std::string& error) {
    out = false;
    if (!j.contains(field)) return true;
    if (!j[field].is_boolean()) return error = std::string(field) + " is not true or false", false;
    out = j[field].get<bool>();
    return true;
}

// Compares the axes exactly, with no tolerance, since a replay has to give back the same values
// and not close ones.
bool SameSeats(const InputState& a, const InputState& b) {
    for (size_t i = 0; i < a.padSeats.size(); ++i) {
        const PadSeat &p = a.padSeats[i], &q = b.padSeats[i];
        if (p.x != q.x || p.y != q.y || p.held != q.held) return false;
    }
    return true;
}
}  // namespace

// Writes only what differs from an empty InputState, to keep the lines short; FromJson starts from
// an empty state and so restores what was left out. A new input field has to be added here, in
// FromJson and in Same together: left out of Same, a change in it alone would write no line.
Json InputReplay::ToJson(const InputState& in) {
    Json j;
    // KeyList and IndexList return an empty array when nothing is set, and such a list gets no
    // field at all.
    auto list = [&](const char* name, Json value) {
        if (!value.empty()) j[name] = std::move(value);
    };
    list("held", KeyList(in.held));
    list("pressed", KeyList(in.pressed));
    list("released", KeyList(in.released));
    if (!in.pointers.empty()) {
        Json pointers = Json::array();
        // FromJson reads these six values by position, so their order is part of the file format.
        // A float widens to a double exactly and is printed with enough digits to come back as the
        // same float.
        for (const Pointer& p : in.pointers) pointers.push_back({p.id, p.x, p.y, p.down, p.pressed, p.released});
        j["pointers"] = pointers;
    }
    if (in.wheel != 0) j["wheel"] = in.wheel;
    if (!in.text.empty()) j["text"] = in.text;
    if (in.quitRequested) j["quit"] = true;
    if (in.padX != 0) j["padX"] = in.padX;
    if (in.padY != 0) j["padY"] = in.padY;
    if (in.padA) j["padA"] = true;
    if (in.padAPressed) j["padAPressed"] = true;
    if (in.padBackPressed) j["padBackPressed"] = true;
    list("padHeld", IndexList(in.padHeld));
    list("padPressed", IndexList(in.padPressed));
    list("padReleased", IndexList(in.padReleased));
    if (in.backKeyPressed) j["back"] = true;
    list("mouseHeld", IndexList(in.mouseHeld));
    list("mousePressed", IndexList(in.mousePressed));
    list("mouseReleased", IndexList(in.mouseReleased));
    // Each pad's seat, so a battle of two replays each player's pad: [x, y, [held buttons]] per
    // seat, only while a seat holds something (older recordings have none and read as empty).
    const bool anySeat = std::any_of(in.padSeats.begin(), in.padSeats.end(), [](const PadSeat& s) {
        return s.x != 0 || s.y != 0 || std::find(s.held.begin(), s.held.end(), true) != s.held.end();
    });
    if (anySeat) {
        Json seats = Json::array();
        // Seats at rest are written too, as [0,0,[]], because a seat is known only by its place in
        // the list.
        for (const PadSeat& s : in.padSeats) seats.push_back({s.x, s.y, IndexList(s.held)});
        j["seats"] = seats;
    }
    if (in.appAway) j["away"] = true;
    if (in.appWentAway) j["wentAway"] = true;
    if (in.appCameBack) j["cameBack"] = true;
    return j;
}

// Fills `in` from one frame line. Fields it does not know are ignored, which lets "f" and "ticks"
// share the object with the input. On false `in` may be half filled, so the caller has to throw it
// away, as Parse does.
bool InputReplay::FromJson(const nlohmann::json& j, InputState& in, std::string& error) {
    in = InputState{};
    if (!ReadKeys(j, "held", in.held, error) || !ReadKeys(j, "pressed", in.pressed, error) ||
        !ReadKeys(j, "released", in.released, error))
        return false;
    if (j.contains("pointers")) {
        if (!j["pointers"].is_array()) return error = "pointers is not a list", false;
        for (const auto& p : j["pointers"]) {
            // The size is tested first, since the tests after it index up to p[5].
            if (!p.is_array() || p.size() != 6 || !p[0].is_number_integer() || !p[1].is_number() || !p[2].is_number() ||
                !p[3].is_boolean() || !p[4].is_boolean() || !p[5].is_boolean())
                return error = "a pointer is not [id, x, y, down, pressed, released]", false;
            const int64_t id = p[0].get<int64_t>();
            const double x = p[1].get<double>(), y = p[2].get<double>();
            // Checked in the wide types before the narrowing casts below, so an id that would not
            // fit an int is refused. -1 is the lowest id allowed.
            if (id < -1 || id > INT32_MAX || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 ||
                std::fabs(y) > 1e6)
                return error = "a pointer's id or position is out of range", false;
            in.pointers.push_back(Pointer{static_cast<int>(id), static_cast<float>(x), static_cast<float>(y),
                                          p[3].get<bool>(), p[4].get<bool>(), p[5].get<bool>()});
        }
    }
    if (!ReadFloat(j, "wheel", in.wheel, error) || !ReadFloat(j, "padX", in.padX, error) ||
        !ReadFloat(j, "padY", in.padY, error) || !ReadBool(j, "quit", in.quitRequested, error) ||
        !ReadBool(j, "padA", in.padA, error) || !ReadBool(j, "padAPressed", in.padAPressed, error) ||
        !ReadBool(j, "padBackPressed", in.padBackPressed, error) || !ReadBool(j, "back", in.backKeyPressed, error) ||
        !ReadBool(j, "away", in.appAway, error) || !ReadBool(j, "wentAway", in.appWentAway, error) ||
        !ReadBool(j, "cameBack", in.appCameBack, error))
        return false;
    if (j.contains("seats")) {
        const auto& seats = j["seats"];
        // A shorter list is fine: the seats after its end keep the empty state they started with.
        // A longer one would run past padSeats.
        if (!seats.is_array() || seats.size() > InputState::kPadSeats)
            return error = "seats is not a list of at most " + std::to_string(InputState::kPadSeats), false;
        for (size_t i = 0; i < seats.size(); ++i) {
            const auto& s = seats[i];
            if (!s.is_array() || s.size() != 3) return error = "a seat is not [x, y, [buttons]]", false;
            // Gives the three unnamed values names, so that ReadFloat and ReadIndices can check a
            // seat by the same rules as the top-level fields.
            const nlohmann::json axes = {{"x", s[0]}, {"y", s[1]}, {"held", s[2]}};
            PadSeat& seat = in.padSeats[i];
            if (!ReadFloat(axes, "x", seat.x, error) || !ReadFloat(axes, "y", seat.y, error) ||
                !ReadIndices(axes, "held", seat.held, error))
                return false;
        }
    }
    if (j.contains("text")) {
        if (!j["text"].is_string()) return error = "text is not a string", false;
        in.text = j["text"].get<std::string>();
    }
    return ReadIndices(j, "padHeld", in.padHeld, error) && ReadIndices(j, "padPressed", in.padPressed, error) &&
           ReadIndices(j, "padReleased", in.padReleased, error) && ReadIndices(j, "mouseHeld", in.mouseHeld, error) &&
           ReadIndices(j, "mousePressed", in.mousePressed, error) &&
           ReadIndices(j, "mouseReleased", in.mouseReleased, error);
}

// Decides whether a frame needs a line in the recording. Floats are compared exactly, and pointers
// by position, so the same pointers in another order count as a change; that costs one more line
// but loses nothing.
bool InputReplay::Same(const InputState& a, const InputState& b) {
    if (a.pointers.size() != b.pointers.size()) return false;
    for (size_t i = 0; i < a.pointers.size(); ++i) {
        const Pointer &p = a.pointers[i], &q = b.pointers[i];
        if (p.id != q.id || p.x != q.x || p.y != q.y || p.down != q.down || p.pressed != q.pressed ||
            p.released != q.released)
            return false;
    }
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released && a.wheel == b.wheel &&
           a.text == b.text && a.quitRequested == b.quitRequested && a.padX == b.padX && a.padY == b.padY &&
           a.padA == b.padA && a.padAPressed == b.padAPressed && a.padBackPressed == b.padBackPressed &&
           a.padHeld == b.padHeld && a.padPressed == b.padPressed && a.padReleased == b.padReleased &&
           a.backKeyPressed == b.backKeyPressed && a.mouseHeld == b.mouseHeld && a.mousePressed == b.mousePressed &&
           a.mouseReleased == b.mouseReleased && a.appAway == b.appAway && a.appWentAway == b.appWentAway &&
           a.appCameBack == b.appCameBack && SameSeats(a, b);
}

// Opening the file empties whatever stood at path. The options go out as the first line at once,
// so a file that cannot be written is noticed before the run starts and not at its end. The header
// is kept only in the file: the `header` member stays null in a recording object.
std::optional<InputReplay> InputReplay::Record(const std::string& path, const Options& options, DateTime start,
                                               std::string& error) {
    InputReplay r;
    r.recording = true;
    r.startDate = start;
    r.path = path;
    // A stream cannot be copied but an InputReplay can, so it is held by a shared pointer; copies
    // write to the same file.
    r.out = std::make_shared<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*r.out) {
        error = "cannot write the recording " + path;
        return std::nullopt;
    }
    Json h;
    h["ironvale_recording"] = kFormat;
    h["seed"] = options.seed;
    if (options.level) h["level"] = *options.level;
    if (!options.scene.empty()) h["scene"] = options.scene;
    if (options.dev) h["dev"] = true;
    if (options.windowSize) h["window"] = {options.windowSize->first, options.windowSize->second};
    if (options.autoplay) h["autoplay"] = options.autoplay;  // the bots' keys are in the frames; noted for the reader
    // Written only for two players; the reader takes 1 when the field is absent.
    if (options.players == 2) h["players"] = 2;
    if (options.onlineNicks) h["online"] = {{"nicks", {(*options.onlineNicks)[0], (*options.onlineNicks)[1]}}};
    // Six numbers in the order in which Parse builds its DateTime from them.
    h["start"] = {start.year, start.month, start.day, start.hour, start.minute, start.second};
    // The battle of a --play-csv run is built from that file: its text goes with the recording,
    // so the replay needs no file and cannot be given a changed one.
    if (!options.playCsv.empty() && options.playCsvText)
        h["play_csv"] = {{"file", options.playCsv}, {"text", *options.playCsvText}};
    *r.out << h.dump() << '\n';
    // The stream buffers, so a failed write may show only when it is flushed.
    if (!r.out->flush()) {
        error = "cannot write the recording " + path + " (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return r;
}

std::optional<InputReplay> InputReplay::Load(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path);
    if (!text) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<InputReplay> InputReplay::Parse(const std::string& recording, const std::string& path,
                                              std::string& error) {
    const std::string* text = &recording;
    InputReplay r;
    size_t at = 0;
    int line = 0;
    int64_t lastFrame = 0;
    auto fail = [&](const std::string& what) {
        error = path + ": line " + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    while (at < text->size()) {
        // A last line without a newline makes find return npos, which min turns into the text's
        // length. For "a\nb" the rows are 0 to 1 and 2 to 3, after which `at` is 4 and the loop
        // ends.
        const size_t end = std::min(text->find('\n', at), text->size());
        const std::string row = text->substr(at, end - at);
        at = end + 1;
        ++line;
        // Blank lines are skipped but have been counted, so the numbers in errors match what an
        // editor shows.
        if (row.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string why;
        auto parsed = JsonText::Parse(row, why);
        if (!parsed) return fail(why);
        if (!parsed->is_object()) return fail("not a JSON object");
        nlohmann::json& j = *parsed;
        // RecordedOptions later converts these fields without looking at their types, so whatever
        // it reads has to be checked here.
        if (line == 1) {
            if (!j.contains("ironvale_recording") || j["ironvale_recording"] != kFormat)
                return fail("not an ironvale recording (format 1)");
            if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("no seed");
            if (j.contains("level") && (!j["level"].is_number_integer() || j["level"].get<int64_t>() < 0 ||
                                        j["level"].get<int64_t>() > 100000))
                return fail("bad level");
            if (j.contains("scene") && !j["scene"].is_string()) return fail("bad scene");
            if (j.contains("players") && j["players"] != 1 && j["players"] != 2) return fail("bad players (1 or 2)");
            if (j.contains("online")) {
                const auto& o = j["online"];
                const bool nicks = o.is_object() && o.contains("nicks") && o["nicks"].is_array() &&
                                   o["nicks"].size() == 2 && o["nicks"][0].is_string() && o["nicks"][1].is_string();
                // value() throws on a field of the wrong type, so this relies on the check of
                // "players" above having run first.
                if (!nicks || j.value("players", 1) != 2)
                    return fail("bad online (a battle of two players with {\"nicks\":[first, second]})");
            }
            if (j.contains("play_csv") &&
                (!j["play_csv"].is_object() || !j["play_csv"].contains("file") || !j["play_csv"]["file"].is_string() ||
                 j["play_csv"]["file"].get<std::string>().empty() || !j["play_csv"].contains("text") ||
                 !j["play_csv"]["text"].is_string()))
                return fail("bad play_csv (an object of the CSV's file name and text)");
            if (j.contains("window")) {
                const auto& w = j["window"];
                if (!w.is_array() || w.size() != 2 || !w[0].is_number_integer() || !w[1].is_number_integer() ||
                    w[0].get<int64_t>() < 1 || w[1].get<int64_t>() < 1 || w[0].get<int64_t>() > 100000 ||
                    w[1].get<int64_t>() > 100000)
                    return fail("bad window size");
            }
            // Without a start date this is null, which is no array, so the next line refuses it.
            const auto& s = j.contains("start") ? j["start"] : nlohmann::json();
            if (!s.is_array() || s.size() != 6) return fail("no start date");
            // The upper bound keeps each part well within an int for the conversion below.
            for (const auto& v : s)
                if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 100000)
                    return fail("bad start date");
            r.startDate = DateTime{s[0].get<int>(), s[1].get<int>(), s[2].get<int>(),
                                   s[3].get<int>(), s[4].get<int>(), s[5].get<int>()};
            if (j.contains("battle")) {
                std::string why;
                if (!RatedBattles::CheckStart(j["battle"], why)) return fail(why);
                // Level 0 passes the general check above but not this one: a battle's level starts
                // at 1.
                if (!j.contains("level") || j["level"].get<int64_t>() < 1)
                    return fail("a battle's recording needs its level");
            }
            r.header = j;
            continue;
        }
        if (j.contains("end")) {
            if (!j["end"].is_number_unsigned() || j["end"].get<uint64_t>() > static_cast<uint64_t>(kMaxFrames))
                return fail("bad end frame (a whole number up to " + std::to_string(kMaxFrames) + ")");
            // Kept in the header, where RecordedOptions finds the run's length. A recording ended
            // by Stop has no such line and then sets no length.
            r.header["end"] = j["end"];
            if (j.contains("state_hash") && j["state_hash"].is_string()) r.endHash = j["state_hash"].get<std::string>();
            continue;
        }
        // The size is tested before the number is read as signed, so it cannot wrap. lastFrame
        // starts at 0, so the first frame is 1 at the lowest, and the strict rise means no frame
        // is given twice.
        if (!j.contains("f") || !j["f"].is_number_unsigned() ||
            j["f"].get<uint64_t>() > static_cast<uint64_t>(kMaxFrames) || j["f"].get<int64_t>() <= lastFrame)
            return fail("a frame line needs \"f\", a frame number after the one before, up to " +
                        std::to_string(kMaxFrames));
        lastFrame = j["f"].get<int64_t>();
        InputState state;
        why.clear();
        if (!FromJson(j, state, why)) return fail(why);
        // A battle's frame 1 is the replay's second: its first loads the battle.
        const int64_t at = r.OfOneBattle() ? lastFrame + 1 : lastFrame;
        // Only frames that took more than one tick need the field, as TicksOf answers 1 for the
        // others. `at` is here the frame's key in the maps and hides the text position of the same
        // name.
        if (j.contains("ticks")) {
            if (!j["ticks"].is_number_unsigned() || j["ticks"].get<uint64_t>() < 1 || j["ticks"].get<uint64_t>() > 20)
                return fail("bad ticks (a frame takes 1 to 20)");
            r.ticks[at] = j["ticks"].get<int64_t>();
        }
        r.frames[at] = std::move(state);
    }
    // Reached with a null header when the text is empty or holds only blank lines.
    if (r.header.is_null()) {
        error = path + ": empty recording";
        return std::nullopt;
    }
    return r;
}

// Starts from default Options, takes from `given` what belongs to this machine or this call, and
// takes from the header what shaped the run. It needs a header read by Parse, so it is not for an
// object made by Record. The header's "autoplay" is not restored, because the bots' keys are
// already in the frames.
Options InputReplay::RecordedOptions(const Options& given) const {
    Options o;
    o.headless = given.headless;
    o.dataDir = given.dataDir;
    o.screenshot = given.screenshot;
    o.adsFile = given.adsFile;
    o.remoteConfigFile = given.remoteConfigFile;
    o.pingHost = given.pingHost;
    o.storePage = given.storePage;
    o.seed = header["seed"].get<uint64_t>();
    if (header.contains("level")) o.level = header["level"].get<int>();
    if (header.contains("scene")) o.scene = header["scene"].get<std::string>();
    o.dev = header.value("dev", false);
    o.players = header.value("players", 1);
    if (header.contains("online"))
        o.onlineNicks = std::array<std::string, 2>{header["online"]["nicks"][0].get<std::string>(),
                                                   header["online"]["nicks"][1].get<std::string>()};
    if (header.contains("play_csv")) {
        o.playCsv = header["play_csv"]["file"].get<std::string>();
        o.playCsvText = header["play_csv"]["text"].get<std::string>();
    }
    if (header.contains("window"))
        o.windowSize = std::make_pair(header["window"][0].get<int>(), header["window"][1].get<int>());
    o.controls = given.controls;
    // As long as the recording, unless the command line says otherwise.
    if (given.frames || given.seconds || !given.untilScene.empty()) {
        // The three limits are taken together: setting any one of them drops the recorded length,
        // so a replay can also be run past it or cut short.
        o.frames = given.frames;
        o.seconds = given.seconds;
        o.untilScene = given.untilScene;
    } else if (header.contains("end")) {
        // The extra frame is the one that loads the battle: a battle recorded with "end" 500 runs
        // for 501 frames here.
        o.frames = header["end"].get<int64_t>() + (OfOneBattle() ? 1 : 0);
    }
    if (OfOneBattle()) o.battleStart = header["battle"].dump();
    return o;
}

// Without --play-csv there is nothing to compare, and RecordedOptions uses the text in the header.
// With it, the file only has to prove equal; the battle is still built from the recorded text.
bool InputReplay::Accepts(const Options& given, std::string& error) const {
    if (given.playCsv.empty()) return true;
    if (!header.contains("play_csv")) {
        error = "the recording was made without --play-csv; it does not replay " + given.playCsv;
        return false;
    }
    std::error_code ec;
    // With an error code the check gives false instead of throwing for a path that does not exist,
    // and it keeps a folder from being read as a file.
    auto text = std::filesystem::is_regular_file(given.playCsv, ec) ? ReadTextFile(given.playCsv) : std::nullopt;
    if (!text) {
        error = "cannot read level CSV " + given.playCsv;
        return false;
    }
    if (*text != header["play_csv"]["text"].get<std::string>()) {
        error = given.playCsv + " is not the level CSV the recording was made with (" +
                header["play_csv"]["file"].get<std::string>() + "); replay without --play-csv to play the recorded one";
        return false;
    }
    return true;
}

// Clearing `recording` alone would not be enough: Frame would then take the playback branch and
// overwrite the player's live input with `last`. `stopped` makes it return before that. Finish
// then finds no recording, writes nothing and returns true.
void InputReplay::Stop() {
    if (out) out->close();
    out.reset();
    recording = false;
    stopped = true;
}

// Suppose the input changes at frame 10, then goes on as BeginFrame predicts until it changes
// again at 20. The recording gets lines for 10 and 20 only, and the replay rebuilds 11 to 19 by
// calling BeginFrame on `last`. Both branches must carry the state forward in the same way, or the
// frames in between come out different.
void InputReplay::Frame(int64_t frame, InputState& input) {
    if (stopped) return;
    if (recording) {
        InputState expected = last;
        expected.BeginFrame();
        if (!Same(input, expected) && out) {
            Json j;
            j["f"] = frame;
            const Json state = ToJson(input);
            // For an input with nothing set ToJson gives null, the loop adds nothing and the line
            // holds only "f". It is still needed: it tells the replay that what was held before is
            // now let go.
            for (auto& [k, v] : state.items()) j[k] = v;
            *out << j.dump() << '\n';
        }
        // Updated whether or not a line was written, as the next prediction starts from this
        // frame.
        last = input;
        return;
    }
    // Read before the input is overwritten below, or a request to close the window during a replay
    // would be lost.
    const bool closeAsked = input.quitRequested;
    last.BeginFrame();
    // A stored frame replaces the carried state whole and is not merged into it, which is why
    // ToJson writes the full state and not just the change.
    if (auto it = frames.find(frame); it != frames.end()) last = it->second;
    input = last;
    // Added to `input` and not to `last`, so a live close request does not become part of the
    // replayed state.
    input.quitRequested = input.quitRequested || closeAsked;
}

// Frame does not check its writes, but a stream that has failed once stays failed, so the single
// test here covers the lines written during the run as well. A replay or a stopped recording has
// nothing to close and succeeds.
bool InputReplay::Finish(int64_t frameCount, const std::string& stateHash, std::string& error) {
    if (!recording || !out) return true;
    *out << Json{{"end", frameCount}, {"state_hash", stateHash}}.dump() << '\n';
    out->flush();
    // Saved before close, which may change errno.
    const int cause = errno;
    out->close();
    // Tested after close, since the closing itself can fail and sets the same flag.
    if (!out->fail()) return true;
    // With errno at 0 the system gave no cause, and the message names a general input/output error
    // instead of reporting success.
    error = "the recording " + path + " could not be written whole (" + std::strerror(cause ? cause : EIO) + ")";
    return false;
}

}  // namespace iv::app
