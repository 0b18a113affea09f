#pragma once

#include <string>

namespace Sdk
{
class CSoundManager;
}

namespace Thalk
{
class CGuiManager;

// What the GUI actor needs of the running game: its GUI manager, its input
// contexts, its sound manager, the renderer's interface drawing and the
// launch mode of the running match. The game installs it while its actors
// live; without one the GUI actor only carries the GUI states.
class CGuiActorHost
{
public:
    virtual ~CGuiActorHost() = default;

    virtual CGuiManager* GetGuiManager() const = 0;
    // Input contexts by name; false for an unknown one.
    virtual bool ActivateInputContext(const std::string& strName) = 0;
    virtual bool DeactivateInputContext(const std::string& strName) = 0;
    // Null when the game has no sound manager.
    virtual Sdk::CSoundManager* GetSoundManager() const = 0;
    // Flips the renderer's switch that draws the user interface.
    virtual void ToggleGuiRendering() = 0;
    // The launch mode of the running match; -1 outside a match.
    virtual int GetMatchLaunchMode() const = 0;
    // The localised text of a label of the texts database; false when it has none.
    virtual bool GetLocalizedText(const std::string& strLabel, std::string& strText) const = 0;
};

CGuiActorHost* GetGuiActorHost();
void SetGuiActorHost(CGuiActorHost* pHost);
} // namespace Thalk
