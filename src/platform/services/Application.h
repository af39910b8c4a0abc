// Facts and acts of the running application: which platform it is, its version text, its data
// folder, opening a web address, quitting.
#pragma once

#include <string>

namespace iv {

enum class PlatformKind { DesktopPlayer, DesktopEditor, Android, IPhone };
// "DesktopPlayer", "DesktopEditor", "Android", "IPhone".
const char* PlatformName(PlatformKind kind);

class Application {
public:
    virtual ~Application() = default;
    virtual PlatformKind Platform() const = 0;
    virtual std::string VersionText() const = 0;
    // The folder for the player's files, ending without a separator.
    virtual std::string DataFolder() const = 0;
    // Returns false, and opens nothing, for anything but a well-formed http(s) address.
    virtual bool OpenURL(const std::string& url) = 0;
    // The address of the game's page in the app store: a setting of the installation, empty
    // when none is set (then nothing is opened).
    virtual std::string StorePage() const = 0;
    // The frame loop stops after the current frame.
    virtual void Quit() = 0;
    // False where the game cannot end itself (a page in a browser): the way out is not offered.
    virtual bool CanQuit() const { return true; }
    // False where the game is not started from a command line (a page in a browser): its options
    // are not given as advice there.
    virtual bool HasCommandLine() const { return true; }
    virtual bool QuitRequested() const = 0;

    // An http or https address with a host, printable ASCII only, no spaces, quotes or
    // backslashes: nothing a browser launcher could read as an option or a second command.
    static bool IsSafeWebAddress(const std::string& url);
};

}  // namespace iv
