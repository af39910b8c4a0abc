// Reading JSON that comes from outside the program: a file named on the command line, a file in
// the data folder, a text kept in the store, a recording. nlohmann's parser keeps its own stack
// on the heap, but the value it builds is walked recursively afterwards (dump, copies, compares),
// so a text of 100,000 nested brackets parses and then overflows the stack in the next step.
// Every outside text is parsed here, with a bound on its nesting that no text of the game's comes
// near; deeper texts are refused with a one-line reason and never built.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace iv {

class JsonText {
public:
    // Arrays and objects inside each other: the game's own texts nest two or three deep.
    static constexpr int kMostDepth = 64;

    // The value, or nullopt with error set to "not valid JSON" or "nested deeper than 64 levels".
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, int mostDepth = kMostDepth);
};

}  // namespace iv
