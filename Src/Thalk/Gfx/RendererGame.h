#pragma once

#include <string>

namespace Sdk
{
class C3DVideoMode;
class CInputCommandManager;
} // namespace Sdk

namespace Thalk
{
class CAnimManager;
class CRenderer;

// What the renderer actor reads from the running game: the game renderer,
// the options' video mode, the input's command manager and the product's
// name. The game installs it before its renderer starts; without one the
// renderer draws without glow and the renderer actor does not start.
class CRendererGame
{
public:
    virtual ~CRendererGame() = default;

    // Null before the "Renderer" system made it.
    virtual CRenderer* GetRenderer() = 0;
    // Null without user data or options.
    virtual Sdk::C3DVideoMode* Get3DVideoMode() = 0;
    // Null without an input system.
    virtual Sdk::CInputCommandManager* GetCommandManager() = 0;
    // The name screenshots are named after.
    virtual std::string GetProductName() = 0;
    // The player's polish option, unless the game runs in screen mode.
    virtual bool IsGlowWanted() = 0;
    // The game's window takes the size (the renderer actor then applies the
    // mode to the device).
    virtual void ResizeWindow(int iWidth, int iHeight) = 0;
};

CRendererGame* GetRendererGame();
// The running game renderer's animation manager once it is initialised, or null.
CAnimManager* GetGameAnimManager();
void SetRendererGame(CRendererGame* pGame);
} // namespace Thalk
