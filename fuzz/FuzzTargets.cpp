// The fuzz targets; see FuzzTargets.h.
#include "FuzzTargets.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsSetting.h"
#include "ads/IsoLocalTime.h"
#include "app/InputReplay.h"
#include "battle/ClassicLevelText.h"
#include "bonuses/MenuMainShopButton.h"
#include "game/UserProfileModule.h"
#include "leveltools/LevelCsv.h"
#include "leveltools/LevelCsvPlay.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/services/HouseAdSettings.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/RemoteValue.h"
#include "platform/storage/StoreSystem.h"
#include "platform/time/Clock.h"

namespace iv::fuzz {

namespace {

// The size is passed on, so zero bytes inside the input stay in the text instead of ending it.
std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A broken rule of a reader: stop here, where the fuzzer and the tests see it.
void Require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
    std::abort();
}

// A refused input must say why.
template <class T>
void RefusedWithAMessage(const T& result, const std::string& error) {
    Require(result || !error.empty(), "an input was refused without a message");
}

// Bytes read from the front of the input, as the stored-values target needs them.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : at(data), left(size) {}
    bool Empty() const { return left == 0; }
    // Past the end it yields 0 and moves nothing, so a caller can go on decoding a cut-off input
    // without checking first.
    uint8_t Byte() {
        if (left == 0) return 0;
        --left;
        return *at++;
    }
    template <class T>
    T Raw() {
        // Zeroed first, because a short input fills only the front of v: with 3 bytes left, an
        // int64_t gets those 3 in its first bytes and zeros in the other 5. memcpy also copes with
        // an unaligned position.
        T v{};
        const size_t n = std::min(sizeof v, left);
        std::memcpy(&v, at, n);
        at += n;
        left -= n;
        return v;
    }
    std::string String(size_t most) {
        // A length byte comes first and is folded into 0 ... most: with most 40, a byte of 100
        // gives 100 % 41 = 18. min takes left by reference, so it sees the count after Byte() has
        // used up its one; with 5 bytes left the string is then 5 long.
        const size_t n = std::min<size_t>(Byte() % (most + 1), left);
        std::string s(reinterpret_cast<const char*>(at), n);
        at += n;
        left -= n;
        return s;
    }

private:
    const uint8_t* at;
    size_t left;
};

// One engine with a camera for the drawing targets; made on first use.
struct DrawingRig {
    // Declared before the engine, which is given its address: members are built in this order and
    // destroyed in reverse, so the clock exists for the engine's whole life.
    ManualClock clock;
    Engine engine{EngineConfig{&clock, 1}};
    Camera* camera = nullptr;
    SpriteRenderer* renderer = nullptr;
    Framebuffer frame;
    DrawingRig() {
        GameObject& c = engine.CreateObject("Main Camera");
        c.tag = "MainCamera";
        c.SetPosition({0, 0, -10});
        camera = &c.AddComponent<Camera>();
        renderer = &engine.CreateObject("Art").AddComponent<SpriteRenderer>();
    }
    static DrawingRig& Get() {
        // One rig serves all runs in the process, which spares building an engine for each input.
        // State left in it would carry over to the next input, so a target must put back what it
        // sets.
        static DrawingRig rig;
        return rig;
    }
};

}  // namespace

int FuzzInputScript(const uint8_t* data, size_t size) {
    std::string error;
    auto script = InputScript::Parse(Text(data, size), error);
    RefusedWithAMessage(script, error);
    if (script) {
        InputState input;
        script->ApplyUntil(1e300, input);
    }
    return 0;
}

int FuzzLevelText(const uint8_t* data, size_t size) {
    const std::string text = Text(data, size);
    for (const ClassicLevelText& level :
         {ClassicLevelText::ParseBuiltIn(text), ClassicLevelText::ParseUserLevel(text)}) {
        (void)level.Problems();
        for (bool mirrored : {false, true}) {
            for (const auto& p : level.Placements(mirrored))
                Require(p.tile != ClassicTile::None && p.row >= 1, "a placement without a tile or row");
            (void)level.TileAt(1, 1, mirrored);
            (void)level.TileAt(ClassicLevelText::kFieldSize, ClassicLevelText::kFieldSize, mirrored);
        }
        for (const std::string& entry : level.roster) {
            const int type = ClassicLevelText::EnemyType(entry);
            Require(type >= 0 && type <= 4, "an enemy type outside 0 ... 4");
        }
    }
    return 0;
}

int FuzzSpriteSheet(const uint8_t* data, size_t size) {
    std::string error;
    auto sheet = SpriteSheet::Parse(Text(data, size), "fuzz.txt", error);
    RefusedWithAMessage(sheet, error);
    if (!sheet) return 0;
    DrawingRig& rig = DrawingRig::Get();
    Painter painter(rig.frame);
    for (const Sprite& s : *sheet) {
        // Checked before drawing. One factor is cast to size_t so that the product is computed in
        // that type and not in int, where large sides could overflow.
        Require(s.width > 0 && s.height > 0 && s.pixels.size() == static_cast<size_t>(s.width) * s.height,
                "a sprite whose pixels do not fill its size");
        for (int turns = 0; turns < 4; ++turns) {
            auto shown = std::make_shared<const Sprite>(turns == 0 ? s : s.Rotated(turns, "turned"));
            rig.renderer->sprite = shown;
            (void)rig.renderer->ScreenRect(*rig.camera);
            rig.renderer->Draw(painter, *rig.camera);
        }
        // The rig outlives this call, so the last sprite is let go here rather than staying in the
        // renderer for the next input.
        rig.renderer->sprite = nullptr;
    }
    return 0;
}

int FuzzSound(const uint8_t* data, size_t size) {
    std::string error;
    // A low sample rate keeps each run short; the limits checked are the same at any rate.
    auto clip = SoundSynth::Parse("fuzz", Text(data, size), 4000, error);
    RefusedWithAMessage(clip, error);
    if (clip)
        for (float s : clip->samples) Require(std::isfinite(s) && s >= -1 && s <= 1, "a sample outside -1 ... 1");
    return 0;
}

int FuzzFont(const uint8_t* data, size_t size) {
    std::string error;
    auto font = PixelFont::Parse(Text(data, size), "font.txt", error);
    RefusedWithAMessage(font, error);
    if (!font) return 0;
    // The 128 codes are positive in a signed char too. x and y start one step before the glyph and
    // end one step after it, so for a 5 by 7 font x runs -1 ... 5 and y -1 ... 7, and Ink must
    // cope with places outside the box.
    for (int c = 0; c < 128; ++c)
        for (int y = -1; y <= font->GlyphHeight(); ++y)
            for (int x = -1; x <= font->GlyphWidth(); ++x) (void)font->Ink(static_cast<char>(c), x, y);
    (void)font->MeasureWidth("Ironvale 175\nLEVEL", 3);
    (void)font->MeasureHeight("a\nb", 2);
    return 0;
}

int FuzzAdSettings(const uint8_t* data, size_t size) {
    std::string error;
    auto settings = HouseAdSettings::Parse(Text(data, size), error);
    RefusedWithAMessage(settings, error);
    return 0;
}

int FuzzRemoteConfig(const uint8_t* data, size_t size) {
    std::string error;
    auto values = LocalRemoteConfig::ParseValues(Text(data, size), error);
    RefusedWithAMessage(values, error);
    if (!values) return 0;
    for (const auto& [key, value] : *values) {
        // The value is read as if it had come from the remote source, whatever its text.
        // DoubleValue must give a finite number even for text that is no number or that spells
        // infinity.
        RemoteValue v(value, ValueSource::Remote);
        (void)v.StringValue();
        Require(std::isfinite(v.DoubleValue()), "a remote number that is not finite");
    }
    return 0;
}

// Rows of any type under the profile's keys, written straight into a store file as another
// program (or a damaged disk) might have left them; then the game opens the file and the profile
// loads from it.
int FuzzStoredValues(const uint8_t* data, size_t size) {
    static const char* const kKeys[] = {"Nick",         "PlayerScore",  "PlayerHiScore", "ProgressLevel",
                                        "Volume",       "JoystickType", "JoystickSize",  "JoystickAppearance",
                                        "Vibration",    "ShowDebug",    "audioPlayer1",  "audioPlayer2",
                                        "audioPlayer3", "audioPlayer4", "audioPlayer5",  "UserID"};
    // Worked out once per process. The process id keeps parallel fuzzing jobs out of each other's
    // file, and /dev/shm, where it can be written, holds the file in memory and so avoids disk
    // writes on each run.
    static const std::string path = [] {
        const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(shm) + "/ironvale-fuzz-store-" + std::to_string(getpid()) + ".db";
    }();
    // A store left by the previous run would make CREATE TABLE fail and mix old rows in. SQLite's
    // side files go too, since a stale write-ahead log belongs to the deleted database.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    // The value column has no declared type, so SQLite applies no conversion and a row keeps the
    // type it was bound with. That lets text or a blob stand where the profile expects a number.
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Keys come from a short list and can repeat; OR REPLACE lets the last row for a key win
    // instead of failing on the primary key.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &insert, nullptr);
    Bytes in(data, size);
    // At most 64 rows, which bounds the run time for long inputs. An empty input leaves an empty
    // table, and the profile must still load.
    for (int rows = 0; !in.Empty() && rows < 64; ++rows) {
        const char* key = kKeys[in.Byte() % (sizeof kKeys / sizeof *kKeys)];
        sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
        // A second byte picks the type: 7 % 5 = 2 binds text. If the input ends after the key,
        // Byte() gives 0 and the row becomes the integer 0.
        switch (in.Byte() % 5) {
            case 0: sqlite3_bind_int64(insert, 2, in.Raw<int64_t>()); break;
            case 1: sqlite3_bind_double(insert, 2, in.Raw<double>()); break;
            case 2: {
                const std::string s = in.String(40);
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because s is gone at the end of
                // this case, before sqlite3_step runs.
                sqlite3_bind_text(insert, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string s = in.String(40);
                sqlite3_bind_blob(insert, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(insert, 2); break;
        }
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before it takes new bindings; without
        // this the next row's binds would fail.
        sqlite3_reset(insert);
    }
    // Finalize first: sqlite3_close refuses while a statement is open, and the connection would
    // still be there when the engine opens the file.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    ManualClock clock;
    Engine engine(EngineConfig{&clock, 1});
    engine.AddSystem(std::make_unique<StoreSystem>(path));
    auto& profile = engine.CreateObject("_UserProfile").AddComponent<UserProfileModule>();
    profile.GetPlayerProfileLocal();
    Require(profile.playerMaxOpenedLevel >= 1 && profile.playerMaxOpenedLevel <= UserProfileModule::kHighestLevel,
            "a highest opened level out of range");
    Require(profile.settingJoystickType >= 1 && profile.settingJoystickType <= 3, "a joystick type out of range");
    Require(std::isfinite(profile.settingJoystickSize) && profile.settingJoystickSize >= 0.5f &&
                profile.settingJoystickSize <= 2.0f,
            "a joystick size out of range");
    Require(profile.settingJoystickAppearance >= 0 && profile.settingJoystickAppearance <= 100,
            "a joystick appearance out of range");
    return 0;
}

// The texts other keys of the store hold: the ad layer's settings record ("AdSetting", JSON), its
// last return-to-app time ("LastTimeRefocusShow") and the time of the last free coin
// ("CoinBonusTime"). A record or time read back from its own text must be the same.
int FuzzStoredTexts(const uint8_t* data, size_t size) {
    const std::string text = Text(data, size);
    if (auto setting = AdsSetting::FromJson(text)) {
        // The input text need not match ToJson's output; what counts is that the parsed record
        // survives being written and read again.
        auto again = AdsSetting::FromJson(setting->ToJson());
        Require(again && *again == *setting, "an ad settings record that does not read back as itself");
    }
    for (int offset : {-720, 0, 60, 840}) {
        if (auto t = IsoLocalTime::Parse(text, offset)) {
            Require(t->month >= 1 && t->month <= 12 && t->day >= 1 && t->day <= 31 && t->hour >= 0 && t->hour <= 23,
                    "a stored time that is no time of day");
            (void)IsoLocalTime::Format(*t, offset);
        }
    }
    if (auto gift = MenuMainShopButton::ReadTime(text)) {
        auto again = MenuMainShopButton::ReadTime(MenuMainShopButton::WriteTime(*gift));
        Require(again && again->ToSeconds() == gift->ToSeconds(), "a gift time that does not read back as itself");
        // A fixed moment instead of the clock keeps a run repeatable. since is negative for a gift
        // time after it: one minute later gives -60, and GiftDue and CountdownText get that too.
        const int64_t since = DateTime{2026, 12, 24, 12, 0, 0}.ToSeconds() - gift->ToSeconds();
        (void)MenuMainShopButton::GiftDue(since);
        (void)MenuMainShopButton::CountdownText(since);
    }
    return 0;
}

// A level CSV as --level-csv, --play-csv and the editor take it: the bounds, the grid, the
// battlefield part, and the user level made of it, which must read back as a map of the field.
int FuzzLevelCsv(const uint8_t* data, size_t size) {
    const std::string text = Text(data, size);
    // An empty problem means accepted. Parse and FindStrays still run on refused text, so their
    // limits are checked for both outcomes.
    const std::string problem = LevelCsv::CheckBounds(text);
    Require(problem.find('\n') == std::string::npos, "a refusal of more than one line");
    const auto lines = LevelCsv::Parse(text);
    Require(!lines.empty() && lines.size() <= LevelCsv::kGridSize, "a grid of no line or past 100 lines");
    for (const auto& cells : lines)
        Require(!cells.empty() && cells.size() <= LevelCsv::kGridSize + 1, "a line of no cell or past 101 pieces");
    const std::string strays = LevelCsv::FindStrays(lines).Describe();
    Require(strays.find('\n') == std::string::npos, "a stray cell described in more than one line");
    if (!problem.empty()) return 0;
    const LevelCsvPlay::Result play = LevelCsvPlay::Convert(text);
    Require(play.grid.size() == ClassicLevelText::kFieldSize, "a battlefield that is not 26 rows");
    const ClassicLevelText level = ClassicLevelText::ParseUserLevel(play.userLevel);
    Require(level.Problems().empty(), "a user level made of a CSV that the battle does not read as a map");
    (void)play.Summary();
    return 0;
}

// A recording as --replay takes it: refused with its line, or played back for its frames.
int FuzzRecording(const uint8_t* data, size_t size) {
    std::string error;
    auto replay = app::InputReplay::Parse(Text(data, size), "fuzz.rec", error);
    RefusedWithAMessage(replay, error);
    if (!replay) {
        Require(error.find('\n') == std::string::npos, "a refusal of more than one line");
        return 0;
    }
    // Starts from default options; the CSV text a recording may carry is itself outside input, so
    // it goes through the bounds check.
    const app::Options options = replay->RecordedOptions(app::Options{});
    if (options.playCsvText) (void)LevelCsv::CheckBounds(*options.playCsvText);
    InputState input;
    // Frames count from 1, and BeginFrame comes before the recording's frame is put into the
    // input. The cap of 64 bounds the run however long the recording is.
    for (int64_t frame = 1; frame <= 64; ++frame) {
        input.BeginFrame();
        replay->Frame(frame, input);
    }
    return 0;
}

}  // namespace iv::fuzz
