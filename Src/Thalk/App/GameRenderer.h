#pragma once

#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
class CGame;

// The game as its renderer actor sees it.
class CGameRenderer : public CRendererGame
{
public:
    explicit CGameRenderer(CGame& game) : m_game(game) {}
    ~CGameRenderer() override
    {
        if (GetRendererGame() == this)
            SetRendererGame(nullptr);
    }

    CRenderer* GetRenderer() override;
    Sdk::C3DVideoMode* Get3DVideoMode() override;
    Sdk::CInputCommandManager* GetCommandManager() override;
    std::string GetProductName() override;
    bool IsGlowWanted() override;
    // A size of nothing changes nothing.
    void ResizeWindow(int iWidth, int iHeight) override;
    // The window takes the size and the renderer actor applies the mode.
    void ChangeResolution(int iWidth, int iHeight);
    // The running mode full screen or windowed, at its size: the options keep
    // the choice and are saved. False without options.
    bool IsFullscreen();
    bool SetFullscreen(bool bFullScreen);

private:
    CGame& m_game;
};
} // namespace Thalk
