#include "platform/backend/web/browser/WebApplication.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace iv {

namespace {
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// The page's setting, as the host wrote it (the address check comes when it is opened).
EM_JS(char*, PageStorePage, (), {
    var meta = document.querySelector("meta[name=ironvale-store-page]");
    return allocateUTF8(meta ? meta.getAttribute("content") || "" : "");
});
}  // namespace

std::string WebApplication::StorePage() const {
    char* page = PageStorePage();
    std::string out = page ? page : "";
    std::free(page);
    return out;
}

bool WebApplication::OpenURL(const std::string& url) {
    if (url.empty()) return false;  // no address set (the house ads' default here): nothing to open
    if (!IsSafeWebAddress(url)) {
        logging::Writef(LogLevel::Warn, "not opening \"%s\": only plain http(s) addresses are opened", url.c_str());
        return false;
    }
    OpenInNewTab(url.c_str());
    return true;
}

}  // namespace iv
