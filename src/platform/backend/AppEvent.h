// What the operating system tells the app about its window and life: focus and going to or
// coming back from the background. The ad layer listens for these; a backend raises them.
#pragma once

#include <functional>

namespace iv {

enum class AppEvent { FocusGained, FocusLost, EnteredBackground, EnteredForeground };

using AppEventListener = std::function<void(AppEvent)>;

}  // namespace iv
