/*
 * Declares the link through which GUI code reaches the running game without knowing its class:
 * callers hold the CGuiGameHost interface, and the overrides here translate its calls for CGame.
 * CGame is only forward declared, so including this header does not pull in the game's own.
 */
#pragma once

#include "Thalk/Gui/GuiGameHost.h"

namespace Thalk
{
class CGame;

// The running game as the shared boxes and the GUI game actions see it.
// Installed by the "Gui" system for its life time.
class CGameGuiLink final : public CGuiGameHost
{
public:
    // Stores the reference and calls nothing on the game, so the link can be made before the
    // game's systems are up.
    explicit CGameGuiLink(CGame& game) : m_game(game) {}

    CGuiManager* GetGuiManager() const override;
    std::wstring GetText(const std::string& strLabel) const override;
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const override;
    bool GetTableString(int iTable, std::uint32_t uiString, std::string& strText) const override;
    void ActivateInputContext(const std::string& strName) override;
    void DeactivateInputContext(const std::string& strName) override;
    void SetCameraInputsEnabled(bool bEnabled) override;
    void ResumeMatchAfterMessageBox() override;
    void SetCursor(int iCursor) override;
    bool GetVideoMode(int& iWidth, int& iHeight) const override;
    void SetTimeChannelPaused(bool bPaused, std::size_t uiChannel) override;
    double GetClockMs() const override;
    void CloseEnlargedMiniMap() override;
    const CTextParameters* GetTextParameters() const override;
    void SetTutorialBoxText(const std::string& strLabel, const CTextParameters* pParameters) override;
    void SetTutorialBoxVisible(bool bVisible) override;
    Gfx::CRenderer* GetPreviewRenderer() const override;
    bool IsScreenMode() const override;

private:
    // Borrowed, not owned: the game must outlive the link.
    CGame& m_game;
};
} // namespace Thalk
