#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

#include "Sdk/Input/InputCommand.h"

namespace Sdk
{
class C3DVideoMode;
class CInputKey;
namespace Gb
{
class C3DRenderer;
}
} // namespace Sdk

namespace Thalk
{
class CActorRendererInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorRendererInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
};

// The game renderer's actor: it applies the player's video mode and takes
// screenshots on the "TakeScreenshot" commands. Its two states only say
// whether the renderer serves the menus or a match.
class CActorRenderer : public CActor
{
    SDK_CLASS_DESC(CActorRenderer, CActor)

public:
    // The screenshot kinds of the renderer's screenshot writer.
    enum EScreenshotKind
    {
        SCREENSHOT_PNG = 0,
        SCREENSHOT_TGA = 1,
        SCREENSHOT_BMP = 2,
        SCREENSHOT_JPG = 3,
        SCREENSHOT_DDS = 4,
    };
    static constexpr const char* TAKE_SCREENSHOT = "TakeScreenshot";
    static constexpr const char* TAKE_SCREENSHOT_EX = "TakeScreenshotEx";
    static constexpr const char* DEBUG_LOG = "rwdebug.log";

    // False without the game's renderer or without a video mode.
    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;

    // Writes the size into the options' mode and has the kit renderer apply
    // it at once.
    virtual bool ApplyVideoMode(int iWidth, int iHeight);
    Sdk::Gb::C3DRenderer* Get3DRenderer() const;
    Sdk::C3DVideoMode* Get3DVideoMode() const;

    void TakeScreenshot(Sdk::CInputKey* pKey);
    void TakeScreenshotEx(Sdk::CInputKey* pKey);
    // The kind the keys of a binding ask for: JPG unless it holds P, T, B or
    // J, the last of these in that order winning.
    static int GetScreenshotKind(Sdk::CInputKey* pKey);
    // A picture of the last frame drawn, numbered in the screenshot folder.
    void TakeScreenshotOfKind(int iKind);

private:
    Sdk::CInputCommandContext m_kCommands;
};

class CStateRenderer : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateRenderer, Sdk::CActorState)
};

class CStateRendererMenus : public CStateRenderer
{
    SDK_CLASS_DESC(CStateRendererMenus, CStateRenderer)
};

class CStateRendererMatch : public CStateRenderer
{
    SDK_CLASS_DESC(CStateRendererMatch, CStateRenderer)
};
} // namespace Thalk
