/*
 * Turns a client's WebSocket payload into a checked message and builds the payloads that travel
 * the other way. Text is parsed as JSON and held against a table of rules for its type; binary
 * data is told apart by its first byte and must have the exact length of its kind. Both paths end
 * in one variant, or in nullopt with a reason in the caller's string. The encoders mirror the
 * binary decoding byte for byte, so the two must change together. Nothing is kept between calls.
 */
#include "Protocol.h"

#include <cstring>
#include <vector>

namespace iv::server {

namespace {

using Json = nlohmann::json;

enum class Kind { Text, Int };

// For a text, a max of 0 stands for the recording limit handed in at run time, which a fixed table
// cannot hold.
struct Field {
    const char* name;
    Kind kind;
    bool required;
    int64_t min;  // text: length in bytes; int: value
    int64_t max;
};

struct TypeRule {
    const char* type;
    std::vector<Field> fields;
};

constexpr int64_t kId = 64;

// Every type a client may send, with the fields its handler reads.
const TypeRule kRules[] = {
    {"hello",
     {{"device", Kind::Text, false, 1, 128},
      {"nick", Kind::Text, false, 1, 128},
      {"id", Kind::Text, false, 1, kId},
      {"secret", Kind::Text, false, 64, 64},
      {"client", Kind::Text, false, 0, 64}}},
    {"nick", {{"nick", Kind::Text, true, 1, 128}}},
    {"delete_account", {}},
    {"search", {{"query", Kind::Text, true, 1, 64}}},
    {"friends", {}},
    {"friend_request", {{"id", Kind::Text, true, 1, kId}}},
    {"friend_accept", {{"id", Kind::Text, true, 1, kId}}},
    {"friend_decline", {{"id", Kind::Text, true, 1, kId}}},
    {"friend_cancel", {{"id", Kind::Text, true, 1, kId}}},
    {"friend_remove", {{"id", Kind::Text, true, 1, kId}}},
    {"invite",
     {{"id", Kind::Text, true, 1, kId},
      {"level", Kind::Int, false, 1, 9999},
      {"seed", Kind::Int, false, 0, UINT32_MAX}}},
    {"invite_accept", {{"invitation", Kind::Text, true, 1, kId}}},
    {"invite_decline", {{"invitation", Kind::Text, true, 1, kId}}},
    {"invite_cancel", {{"invitation", Kind::Text, true, 1, kId}}},
    {"match_join",
     {{"match", Kind::Text, true, 1, kId},
      {"token", Kind::Text, true, 1, 128},
      {"from", Kind::Int, false, 0, UINT32_MAX}}},
    {"match_leave", {}},
    {"rating_submit",
     {{"level", Kind::Int, true, 0, 9999},
      {"score", Kind::Int, true, 0, 1'000'000'000},
      {"recording", Kind::Text, true, 1, 0}}},
    {"ratings", {}},
    {"ping", {}},
};

// Puts the value together lowest byte first, so neither the host's byte order nor the pointer's
// alignment matters: 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// Two caps work together: 32 characters of at most 4 UTF-8 bytes each make the 128 bytes tested
// first, which also bounds the loop.
bool ValidNick(std::string_view nick) {
    if (nick.empty() || nick.size() > 128) return false;
    size_t characters = 0;
    bool onlySpaces = true;
    for (size_t i = 0; i < nick.size(); ++i) {
        const auto c = static_cast<unsigned char>(nick[i]);
        if (c < 0x20 || c == 0x7f) return false;
        // An é is the bytes C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so it
        // adds one character.
        if ((c & 0xC0) != 0x80) ++characters;  // not a continuation byte
        if (c != ' ') onlySpaces = false;
    }
    return characters <= 32 && !onlySpaces;
}

// Checks run from the outside in: JSON object, version, type, then that type's fields. Fields the
// table does not name are not refused and stay in the body.
std::optional<ControlMessage> DecodeControl(std::string_view text, std::string& error, const Limits& limits) {
    // The last argument turns parse exceptions off, so bad input comes back as a discarded value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto v = j.find("v");
    if (v == j.end() || !v->is_number_integer() || v->get<int64_t>() != kProtocolVersion) {
        error = "schema version \"v\" must be " + std::to_string(kProtocolVersion);
        return std::nullopt;
    }
    auto t = j.find("t");
    if (t == j.end() || !t->is_string()) {
        error = "no message type \"t\"";
        return std::nullopt;
    }
    const std::string type = t->get<std::string>();
    for (const TypeRule& rule : kRules) {
        if (type != rule.type) continue;
        for (const Field& f : rule.fields) {
            auto it = j.find(f.name);
            if (it == j.end() || it->is_null()) {
                if (f.required) {
                    error = type + ": missing \"" + f.name + "\"";
                    return std::nullopt;
                }
                continue;
            }
            if (f.kind == Kind::Text) {
                const int64_t max = f.max > 0 ? f.max : int64_t(limits.maxRecording);
                if (!it->is_string() || int64_t(it->get_ref<const std::string&>().size()) < f.min ||
                    int64_t(it->get_ref<const std::string&>().size()) > max) {
                    error = type + ": \"" + f.name + "\" must be a text of " + std::to_string(f.min) + " to " +
                            std::to_string(max) + " bytes";
                    return std::nullopt;
                }
            } else {
                // A number above INT64_MAX is caught before it is read as signed:
                // 18446744073709551615 would come out as -1.
                if (!it->is_number_integer() ||
                    (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) ||
                    it->get<int64_t>() < f.min || it->get<int64_t>() > f.max) {
                    error = type + ": \"" + f.name + "\" must be a whole number from " + std::to_string(f.min) +
                            " to " + std::to_string(f.max);
                    return std::nullopt;
                }
            }
        }
        // The table can only judge fields one at a time, so hello marks all of its fields optional
        // and the rule about pairs is kept here.
        if (type == "hello" &&
            !((j.contains("device") && j.contains("nick")) || (j.contains("id") && j.contains("secret")))) {
            error = "hello: needs \"device\" and \"nick\" (a new account) or \"id\" and \"secret\"";
            return std::nullopt;
        }
        ControlMessage m;
        m.type = type;
        m.body = std::move(j);
        return m;
    }
    // The type is the client's own text, so only its first 40 bytes go into the reason.
    error = "unknown message type \"" + type.substr(0, 40) + "\"";
    return std::nullopt;
}

std::optional<ClientMessage> DecodeClientMessage(std::string_view data, bool binary, std::string& error,
                                                 const Limits& limits) {
    if (!binary) {
        auto c = DecodeControl(data, error, limits);
        if (!c) return std::nullopt;
        return ClientMessage(std::move(*c));
    }
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    if (data.empty()) {
        error = "empty binary message";
        return std::nullopt;
    }
    // Leaving the switch by break means a known kind of the wrong length; an unknown kind returns
    // from the default case with its own reason.
    switch (static_cast<BinaryKind>(p[0])) {
        case BinaryKind::Input:
            if (data.size() != 7) break;
            return ClientMessage(InputMessage{ReadU32(p + 1), uint16_t(p[5] | p[6] << 8)});
        case BinaryKind::StateHash: {
            if (data.size() != 13) break;
            // The low half comes first. The high half is widened before the shift, because
            // shifting a 32-bit value by 32 is undefined.
            uint64_t hash = uint64_t(ReadU32(p + 5)) | uint64_t(ReadU32(p + 9)) << 32;
            return ClientMessage(HashMessage{ReadU32(p + 1), hash});
        }
        default: error = "unknown binary message kind " + std::to_string(p[0]); return std::nullopt;
    }
    error = "binary message of kind " + std::to_string(p[0]) + " has " + std::to_string(data.size()) + " bytes";
    return std::nullopt;
}

std::array<uint8_t, 7> EncodeInput(uint32_t frame, uint16_t buttons) {
    std::array<uint8_t, 7> b{uint8_t(BinaryKind::Input)};
    WriteU32(&b[1], frame);
    b[5] = uint8_t(buttons);
    b[6] = uint8_t(buttons >> 8);
    return b;
}

// The side sits between kind and frame, so each later field lies one byte further on than in the
// client's own 7-byte form.
std::array<uint8_t, 8> EncodeRelayedInput(uint8_t side, uint32_t frame, uint16_t buttons) {
    std::array<uint8_t, 8> b{uint8_t(BinaryKind::Input), side};
    WriteU32(&b[2], frame);
    b[6] = uint8_t(buttons);
    b[7] = uint8_t(buttons >> 8);
    return b;
}

std::array<uint8_t, 13> EncodeHash(uint32_t frame, uint64_t hash) {
    std::array<uint8_t, 13> b{uint8_t(BinaryKind::StateHash)};
    WriteU32(&b[1], frame);
    WriteU32(&b[5], uint32_t(hash));
    WriteU32(&b[9], uint32_t(hash >> 32));
    return b;
}

std::optional<RelayedInput> DecodeRelayedInput(std::string_view data) {
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    // The size is tested first, so p[0] is not read from empty data.
    if (data.size() != 8 || p[0] != uint8_t(BinaryKind::Input)) return std::nullopt;
    return RelayedInput{p[1], ReadU32(p + 2), uint16_t(p[6] | p[7] << 8)};
}

std::string Control(std::string_view type, nlohmann::json fields) {
    nlohmann::json j = {{"v", kProtocolVersion}, {"t", type}};
    // The fields are written after "v" and "t", so one with either of those names would replace
    // it.
    for (auto& [k, v] : fields.items()) j[k] = std::move(v);
    // Text that is not valid UTF-8 is written with replacement characters; the default handler
    // would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace iv::server
