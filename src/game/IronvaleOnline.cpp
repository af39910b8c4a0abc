/*
 * Gives every behaviour its cached components, the step log and the message box. Awake fills the
 * cache, so an override of Awake has to call SetVariablesForTheMainComponents itself if it wants
 * the references. Log and ShowMessage do nothing where the application module is absent.
 */
#include "game/IronvaleOnline.h"

#include "game/AppModule.h"
#include "game/AudioModule.h"
#include "game/AuthorizationModule.h"
#include "game/IMessageBox.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Unanswered.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace iv {

void IronvaleOnline::Awake() { SetVariablesForTheMainComponents(); }

void IronvaleOnline::SetVariablesForTheMainComponents() {
    comAnimator = GetComponent<Animator>();
    comRigidbody2D = GetComponent<Rigidbody2D>();
    comAudioSource = GetComponent<AudioSource>();
    comCanvas = GetComponent<Canvas>();
    if (GameObject* camera = engine().FindWithTag("MainCamera")) comMainCamera = camera->GetComponent<Camera>();
}

// In "aabb" the value "ab" counts twice: cutting the first one leaves "ab" again. An empty value
// would be found for ever, hence the early 0.
int IronvaleOnline::SubStringCount(const std::string& source, const std::string& value) {
    if (value.empty()) return 0;
    // Each found occurrence is cut out before the next search, so the text closes over the gap.
    std::string rest = source;
    int count = 0;
    for (size_t at = rest.find(value); at != std::string::npos; at = rest.find(value)) {
        rest.erase(at, value.size());
        ++count;
    }
    return count;
}

void IronvaleOnline::Log(const std::string& message) {
    if (!sApp) return;
    std::string& log = sApp->logStepInfo;
    // Tested before the new line is added, so the log can reach 21 entries; the next call empties
    // it and starts with its own line. A message that itself contains "s: " counts as well.
    if (SubStringCount(log, "s: ") > 20) log.clear();
    log += "s: " + engine().LocalNow().Format("mm:ss") + " " + message + "\n";
}

GameObject* IronvaleOnline::ShowMessage(MessageTypes type, const std::string& text) {
    if (!sApp) return nullptr;
    if (sApp->message.empty() || !engine().HasTemplate(sApp->message)) {
        ReportUnanswered("ShowMessage: the message-box template \"" + sApp->message + "\"");
        return nullptr;
    }
    GameObject* box = engine().Instantiate(sApp->message);
    if (!box) return nullptr;
    if (auto* m = box->GetComponent<IMessageBox>()) m->SetType(type, text);
    return box;
}

}  // namespace iv
