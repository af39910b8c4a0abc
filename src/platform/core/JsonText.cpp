#include "platform/core/JsonText.h"

namespace iv {

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error, int mostDepth) {
    using nlohmann::json;
    bool tooDeep = false;
    // The callback sees each array and object as it opens, with the number of those around it;
    // refusing one discards it unbuilt, and once refused, nothing more of the text is kept.
    const json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
        if (tooDeep) return false;
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= mostDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    json j = json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(mostDepth) + " levels";
        return std::nullopt;
    }
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

}  // namespace iv
