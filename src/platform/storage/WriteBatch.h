// A set of key-value writes that the store applies all together or not at all.
//
//   WriteBatch save;
//   save.SetString("Nick", nick).SetInt("PlayerScore", score).SetFloat("JoystickSize", size);
//   store.Write(save);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iv {

class WriteBatch {
public:
    WriteBatch& SetInt(const std::string& key, int value);
    WriteBatch& SetFloat(const std::string& key, float value);
    WriteBatch& SetString(const std::string& key, const std::string& value);
    WriteBatch& DeleteKey(const std::string& key);
    void Clear() { ops.clear(); }
    bool Empty() const { return ops.empty(); }
    size_t Size() const { return ops.size(); }

    // Read by the store; applied in the order they were added, so a later write to a key wins.
    struct Op {
        enum class Kind { Int, Float, String, Delete };
        Kind kind;
        std::string key;
        int64_t intValue = 0;
        double floatValue = 0;
        std::string text;
    };
    const std::vector<Op>& Ops() const { return ops; }

private:
    std::vector<Op> ops;
};

}  // namespace iv
