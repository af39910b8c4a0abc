// JSON nested far deeper than any of the game's own texts, in every place the game reads JSON
// from: each reader refuses it with one line, and the game, given it on the command line, says
// so and stops with status 2, or, finding it in its data folder or its store, sets it aside and
// starts. Once, 100,000 nested objects in the remote configuration crashed every start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ads/AdsSetting.h"
#include "app/InputReplay.h"
#include "platform/core/JsonText.h"
#include "platform/services/HouseAdSettings.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/storage/KeyValueStore.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace iv::test {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string s;
    // The long texts repeat a 5-character piece 100,000 times; reserving those 500,000 bytes first
    // avoids growing the string again and again.
    s.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

struct Deep {
    const char* name;
    std::string text;
};

// Nested objects left open (the text that crashed), closed, and arrays.
std::vector<Deep> DeepTexts() {
    // The last text is the smallest that must fail, one level past the bound of 64. With 2 in
    // place of 65 it would read {"a":{"a":1}}.
    return {
        {"100,000 open objects", Repeat("{\"a\":", 100000)},
        {"100,000 closed objects", Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000)},
        {"100,000 arrays", Repeat("[", 100000) + Repeat("]", 100000)},
        {"65 objects", Repeat("{\"a\":", 65) + "1" + Repeat("}", 65)},
    };
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each reader: refused (true) with its one-line reason, or accepted (false).
struct Reader {
    const char* name;
    // Returns true when the text is refused, the reverse of what the parsers report, and leaves
    // the reason in error.
    std::function<bool(const std::string& text, std::string& error)> refuses;
};

std::vector<Reader> Readers(const TempDir& dir) {
    // The recording reader keeps a reference to dir, so the folder must outlive the returned list.
    return {
        {"remote configuration",
         [](const std::string& text, std::string& error) { return !LocalRemoteConfig::ParseValues(text, error); }},
        {"house-ad settings",
         [](const std::string& text, std::string& error) { return !HouseAdSettings::Parse(text, error); }},
        {"the ad record in the store",
         [](const std::string& text, std::string& error) {
             // FromJson gives no reason, so this entry supplies its own. The checks on the message
             // therefore say nothing about this reader; only the refusal does.
             if (AdsSetting::FromJson(text)) return false;
             error = "not a settings record";
             return true;
         }},
        {"a recording",
         [&dir](const std::string& text, std::string& error) {
             // The recording is read from a file, so each text is written over the last one before
             // loading.
             const std::string path = dir.File("deep.rec");
             WriteFile(path, text);
             return !app::InputReplay::Load(path, error);
         }},
    };
}

TEST(DeepJson, EveryReaderRefusesTextNestedPastTheBoundInOneLine) {
    TempDir dir;
    for (const Reader& reader : Readers(dir))
        for (const Deep& deep : DeepTexts()) {
            SCOPED_TRACE(std::string(reader.name) + ", " + deep.name);
            // A fresh string for each pair, so a message can only come from the reader being
            // tested.
            std::string error;
            EXPECT_TRUE(reader.refuses(deep.text, error));
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos);
            // A short limit shows that the reason does not quote the text, which can be over
            // 500,000 characters long.
            EXPECT_LT(error.size(), 200u);
        }
}

TEST(DeepJson, TheBoundLetsNestingWithinItThrough) {
    std::string error;
    const auto nest = [](int levels) { return Repeat("{\"a\":", levels) + "1" + Repeat("}", levels); };
    // Exactly kMostDepth levels must still pass: the bound is the last depth allowed, not the
    // first one refused.
    EXPECT_TRUE(JsonText::Parse(nest(JsonText::kMostDepth), error)) << error;
    // The outer object is a level too, so the nested part gets one less and the whole lands
    // exactly on the bound.
    auto values = LocalRemoteConfig::ParseValues("{\"nested\":" + nest(JsonText::kMostDepth - 1) + "}", error);
    ASSERT_TRUE(values) << error;
    // A nested value is kept as JSON text in a string; finding the innermost object shows that
    // nothing was cut off on the way down.
    EXPECT_NE(std::get<std::string>(values->at("nested")).find("{\"a\":1}"), std::string::npos);
    // Arrays count as levels like objects: one around 64 objects makes 65.
    EXPECT_FALSE(JsonText::Parse("[" + nest(JsonText::kMostDepth) + "]", error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    // Shallow but unfinished text gets the other message, so the two reasons are not mixed up.
    EXPECT_FALSE(JsonText::Parse("{\"a\": ", error));
    EXPECT_EQ(error, "not valid JSON");
}

struct GameRun {
    int status = -1;
    std::string out;  // stdout and stderr
};

GameRun RunGame(const TempDir& data, const std::string& args) {
    const std::string command =
        std::string(IRONVALE_BINARY) + " --headless --data-dir " + data.Path() + " " + args + " 2>&1";
    // Both streams go into one string, so the checks on out cover everything the game printed.
    auto r = RunCommand(command);
    return {r.status, r.out};
}

TEST(DeepJson, OnTheCommandLineItIsOneLineAndStatus2) {
    TempDir files;
    const std::string deep = files.File("deep.json");
    WriteFile(deep, Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000));
    for (const char* option : {"--remote-config", "--ads", "--replay"}) {
        SCOPED_TRACE(option);
        // Each option gets a new data folder, so nothing left by the run before can influence this
        // one.
        TempDir data;
        const GameRun r = RunGame(data, std::string(option) + " " + deep + " --frames 2");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("nested deeper than 64 levels"), std::string::npos) << r.out;
        // The first newline being the last character means exactly one line. Empty output would
        // pass this too, as both sides would then be npos, but the check above rules that out.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    }
}

TEST(DeepJson, InTheDataFolderOrTheStoreItIsSetAsideAndTheGameStarts) {
    const std::string deep = Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000);
    for (const char* file : {"remote_config.json", "remote_config_active.json"}) {
        SCOPED_TRACE(file);
        TempDir data;
        WriteFile(data.File(file), deep);
        // Past the loading screen's wait for the fetch, which reads remote_config.json.
        const GameRun r = RunGame(data, "--seconds 12");
        // Failure messages are cut to 2,000 characters, since the output could be very long.
        EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find("nested deeper than 64 levels"), std::string::npos) << r.out.substr(0, 2000);
        // Status 0 alone could mean a run stuck on loading; the scene shows that the game got past
        // it.
        EXPECT_NE(LastJsonLine(r.out)["scene"], "Startup");
        EXPECT_FALSE(std::filesystem::exists(data.File(file)));
        // The bad file is renamed, not deleted: its text stays available while the name the game
        // reads is free again.
        EXPECT_TRUE(std::filesystem::exists(data.File(std::string(file) + ".damaged")));
        // The next start is quiet about it.
        const GameRun again = RunGame(data, "--seconds 12");
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.out.find("nested deeper"), std::string::npos);
    }
    {
        SCOPED_TRACE("the ad record in the store");
        TempDir data;
        { KeyValueStore(data.File("ironvale.db")).SetString("AdSetting", deep); }
        // The store that wrote the record was a temporary in its own block, so it is destroyed
        // before the game opens the same database.
        const GameRun r = RunGame(data, "--seconds 2");
        EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find("AdSetting is not a settings record; the built-in settings are used"), std::string::npos)
            << r.out.substr(0, 2000);
        // The bad record must not survive the run, or the next start would meet it again.
        EXPECT_NE(KeyValueStore(data.File("ironvale.db")).GetString("AdSetting"), deep);
    }
}

}  // namespace
}  // namespace iv::test
