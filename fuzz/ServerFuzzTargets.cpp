// The play server's decoder of client messages: any bytes, as a text and as a binary message.
// A refused message must say why; an accepted control message must carry the fields its type's
// handler reads, of the right kinds.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "Protocol.h"

namespace iv::fuzz {

namespace {
void Require(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
    std::abort();
}
}  // namespace

int FuzzServerMessage(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    server::Limits limits;
    limits.maxRecording = 4096;
    for (bool binary : {false, true}) {
        std::string error;
        auto m = server::DecodeClientMessage(bytes, binary, error, limits);
        Require(m.has_value() || !error.empty(), "a message was refused without a reason");
        if (!m) continue;
        if (auto* c = std::get_if<server::ControlMessage>(&*m)) {
            Require(!binary, "a binary message decoded as a control message");
            Require(c->body.value("v", 0) == server::kProtocolVersion, "a control message of another version");
            if (c->type == "hello")
                Require((c->Has("device") && c->Has("nick")) || (c->Has("id") && c->Text("secret").size() == 64),
                        "a hello without what signs in");
            if (c->type == "rating_submit") Require(c->Text("recording").size() <= 4096, "a recording over the cap");
            // Every text field a handler reads must read as text.
            for (const char* key : {"nick", "device", "id", "query", "invitation", "match", "token", "recording"})
                if (c->Has(key)) (void)c->Text(key);
        } else {
            Require(binary, "a text message decoded as a binary one");
        }
    }
    return 0;
}

}  // namespace iv::fuzz
