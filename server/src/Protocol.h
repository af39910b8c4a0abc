// The play server's wire schema, version 1 (docs/PLAY-SERVER.md). Control messages are WebSocket
// text messages holding one JSON object with the schema version "v" and the type "t"; the
// per-frame messages of a match (inputs, state hashes) are compact binary messages. Decoding
// checks every field a handler reads, so a handler never meets a missing or mistyped one.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace iv::server {

inline constexpr int kProtocolVersion = 1;

// Close codes the server sends (1000-1015 are WebSocket's own; 4000-4999 are ours).
enum class CloseCode : uint16_t {
    Normal = 1000,
    TooBig = 1009,            // a message over the size cap (Beast closes with it itself)
    TryAgainLater = 1013,     // the connection cap is reached
    ServiceRestart = 1012,    // the server drains: reconnect (to another node, or after a pause)
    Malformed = 4000,         // a message that is not of the schema
    AuthFailed = 4001,        // unknown account, wrong secret, or a device that already has one
    NotAuthenticated = 4002,  // anything before hello
    BadSequence = 4003,       // a match message out of order or outside a match
    AccountDeleted = 4004,    // the account was deleted (on this connection or another)
    RateLimited = 4008,       // more messages than the per-connection rate allows
    IdleTimeout = 4010,       // nothing received for the idle time
};

// Binary message kinds (the first byte).
enum class BinaryKind : uint8_t {
    Input = 1,      // client: kind, frame u32, buttons u16 (7 bytes); server: kind, side, frame, buttons (8)
    StateHash = 2,  // client: kind, frame u32, hash u64 (13 bytes)
};

struct InputMessage {
    uint32_t frame = 0;
    uint16_t buttons = 0;
};

struct HashMessage {
    uint32_t frame = 0;
    uint64_t hash = 0;
};

// A control message whose fields have been checked against its type's table.
struct ControlMessage {
    std::string type;
    nlohmann::json body;

    std::string Text(const char* key) const {
        auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    int64_t Int(const char* key, int64_t otherwise = 0) const {
        auto it = body.find(key);
        return it != body.end() && it->is_number_integer() ? it->get<int64_t>() : otherwise;
    }
    bool Has(const char* key) const { return body.contains(key); }
};

using ClientMessage = std::variant<ControlMessage, InputMessage, HashMessage>;

struct Limits {
    size_t maxRecording = 4 * 1024 * 1024;  // a rating's recording, in bytes
};

// Decodes one message of a client; nullopt with a one-line reason when it is not of the schema.
std::optional<ClientMessage> DecodeClientMessage(std::string_view data, bool binary, std::string& error,
                                                 const Limits& limits = {});
std::optional<ControlMessage> DecodeControl(std::string_view text, std::string& error, const Limits& limits = {});

// Encoders (the server's side and the clients' in tests and the load tool).
std::array<uint8_t, 7> EncodeInput(uint32_t frame, uint16_t buttons);
std::array<uint8_t, 8> EncodeRelayedInput(uint8_t side, uint32_t frame, uint16_t buttons);
std::array<uint8_t, 13> EncodeHash(uint32_t frame, uint64_t hash);
struct RelayedInput {
    uint8_t side = 0;
    uint32_t frame = 0;
    uint16_t buttons = 0;
};
std::optional<RelayedInput> DecodeRelayedInput(std::string_view data);

// {"v":1,"t":type,...fields}
std::string Control(std::string_view type, nlohmann::json fields = nlohmann::json::object());

// A nick: 1-32 characters (UTF-8), no control characters, not only spaces.
bool ValidNick(std::string_view nick);

}  // namespace iv::server
