#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Thalk
{
// What the options screen of the start menus needs of the running game: its
// options store, the sound groups' volumes, the localisation's language, the
// user folder's key-binding files and the input contexts. The game installs
// it while its actors live; without one the screen opens with nothing to edit.
class COptionsScreenHost
{
public:
    using CResolution = std::pair<int, int>;

    // The sound groups of the volume sliders.
    static constexpr int SOUND_GROUP_FX = 0;
    static constexpr int SOUND_GROUP_MUSIC = 1;

    virtual ~COptionsScreenHost() = default;

    // The store's boolean options ("Game/RotateMiniMap"...): the player's
    // value, else the default, else (bCreate) a new option of bDefault.
    virtual bool GetOptionBool(const std::string& strKey, bool bCreate, bool bDefault) const = 0;
    virtual void SetOptionBool(const std::string& strKey, bool bValue) = 0;
    virtual int GetTexturesQuality() const = 0;
    // The renderer's mip-map setting follows.
    virtual void SetTexturesQuality(int iQuality) = 0;
    virtual float GetGamma() const = 0;
    virtual void SetGamma(float fGamma) = 0;
    // The "Language" option and the language the texts are shown in.
    virtual std::string GetLanguageOption() const = 0;
    virtual void SetLanguageOption(const std::string& strLanguage) = 0;
    virtual std::string GetCurrentLanguage() const = 0;
    // The texts again in the language; false when it has none.
    virtual bool ReloadLanguage(const std::string& strLanguage) = 0;
    // The modes the screen offers, the "Video/Resolution" option and the mode running.
    virtual std::vector<CResolution> GetVideoModes() const = 0;
    virtual CResolution GetVideoResolution() const = 0;
    virtual void SetVideoResolution(const CResolution& kResolution) = 0;
    virtual CResolution GetRunningVideoMode() const = 0;
    // Whether the game runs full screen; a switch applies at once, and the
    // "Video/Fullscreen" option follows and is saved.
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool bFullScreen) = 0;
    // A group's volume (0 to 1); setting it also writes its option.
    virtual float GetSoundVolume(int iGroup) const = 0;
    virtual void SetSoundVolume(int iGroup, float fVolume) = 0;
    // Writes the options file through the safe writer; false when it did not reach the disk.
    virtual bool SaveOptions() = 0;
    // The user folder's "Inputs" folder, holding "UserInputs.xml",
    // "UserInputsDefault.xml" and "Inputs.xml".
    virtual std::string GetInputsFolder() const = 0;
    // The game's input contexts read again from "Inputs.xml".
    virtual void ReloadInputContexts() = 0;
};

COptionsScreenHost* GetOptionsScreenHost();
void SetOptionsScreenHost(COptionsScreenHost* pHost);
} // namespace Thalk
