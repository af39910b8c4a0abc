/*
 * Asks the browser for a new tab only when the address check passes; a refused address is logged
 * and answered with false.
 */
#include "platform/backend/web/browser/WebApplication.h"

#include <emscripten.h>

#include <cstdio>

namespace iv {

namespace {
// With "noopener" the opened page gets no window.opener handle on the game's page.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
}  // namespace

bool WebApplication::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        std::fprintf(stderr, "ironvale: not opening \"%s\": only plain http(s) addresses are opened\n", url.c_str());
        return false;
    }
    OpenInNewTab(url.c_str());
    return true;
}

}  // namespace iv
