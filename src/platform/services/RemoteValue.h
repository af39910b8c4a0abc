// One value of the remote configuration: text or a number, with where it came from.
#pragma once

#include <string>
#include <variant>

namespace iv {

enum class ValueSource { Static, Default, Remote };

using ConfigValue = std::variant<std::string, double>;

class RemoteValue {
public:
    RemoteValue() = default;
    RemoteValue(ConfigValue value, ValueSource source) : value(std::move(value)), from(source) {}
    std::string StringValue() const;
    // Text that is not wholly a number reads as 0.
    double DoubleValue() const;
    ValueSource source() const { return from; }

private:
    ConfigValue value = std::string();
    ValueSource from = ValueSource::Static;
};

}  // namespace iv
