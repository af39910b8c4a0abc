// The dialog templates of the application shell: "MessageBox" (the box ShowMessage opens, with
// its four pages), "MessageBoxUpdate" and "MessageInvitation". Templates belong to the engine,
// so they exist in every scene.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kMessageBoxTemplate = "MessageBox";
inline constexpr const char* kMessageBoxUpdateTemplate = "MessageBoxUpdate";
inline constexpr const char* kMessageInvitationTemplate = "MessageInvitation";

void RegisterMessageBoxTemplates(Engine& engine);

}  // namespace iv::scenes
