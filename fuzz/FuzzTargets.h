// The fuzz targets: every text or file the game reads from outside, each behind one function
// that takes arbitrary bytes. libFuzzer drives them (FuzzMain.cpp, one executable each, built by
// the sanitizer build with clang); the tests replay the committed corpus and every input that
// once broke a reader (fuzz/corpus/<Name>, fuzz/regressions/<Name>) through the same functions,
// so each build checks them.
//
// A target returns normally for any input the reader handles as it should (accepted or refused
// with a message); it aborts when a reader breaks a rule of its own (a refused input without a
// message, a loaded value outside its range).
#pragma once

#include <cstddef>
#include <cstdint>

namespace iv::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name;  // the folder name under fuzz/corpus and fuzz/regressions
    Target run;
};

int FuzzInputScript(const uint8_t* data, size_t size);
int FuzzLevelText(const uint8_t* data, size_t size);
int FuzzSpriteSheet(const uint8_t* data, size_t size);
int FuzzSound(const uint8_t* data, size_t size);
int FuzzFont(const uint8_t* data, size_t size);
int FuzzAdSettings(const uint8_t* data, size_t size);
int FuzzRemoteConfig(const uint8_t* data, size_t size);
int FuzzStoredValues(const uint8_t* data, size_t size);
int FuzzStoredTexts(const uint8_t* data, size_t size);
int FuzzLevelCsv(const uint8_t* data, size_t size);
int FuzzRecording(const uint8_t* data, size_t size);
// The play server's message decoder (ServerFuzzTargets.cpp, built with the server; its inputs are
// replayed by the server's tests, so it is not in the list below).
int FuzzServerMessage(const uint8_t* data, size_t size);

inline constexpr NamedTarget kTargets[] = {
    {"InputScript", FuzzInputScript},
    {"LevelText", FuzzLevelText},
    {"SpriteSheet", FuzzSpriteSheet},
    {"Sound", FuzzSound},
    {"Font", FuzzFont},
    {"AdSettings", FuzzAdSettings},
    {"RemoteConfig", FuzzRemoteConfig},
    {"StoredValues", FuzzStoredValues},
    {"StoredTexts", FuzzStoredTexts},
    {"LevelCsv", FuzzLevelCsv},
    {"Recording", FuzzRecording},
};

}  // namespace iv::fuzz
