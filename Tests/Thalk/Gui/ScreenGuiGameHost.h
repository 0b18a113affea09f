/*
 * Gives GUI code a host that answers from fixed values: it returns the manager and screen size it
 * was built with, and turns a label into wide text. The constructor puts the object into the
 * global host slot and the destructor empties it, so build it before GUI code asks for the host,
 * and use one at a time.
 */
#pragma once

#include "Thalk/Gui/GuiGameHost.h"

namespace Test
{
// The running game as the shared boxes see it when only their drawing
// matters: the GUI manager, each label as its own text, a fixed video mode,
// and nothing else. Installed while it lives.
class CScreenGuiGameHost : public Thalk::CGuiGameHost
{
public:
    CScreenGuiGameHost(Thalk::CGuiManager* pManager, int iWidth, int iHeight)
        : m_pManager(pManager), m_iWidth(iWidth), m_iHeight(iHeight)
    {
        Thalk::SetGuiGameHost(this);
    }
    ~CScreenGuiGameHost() override { Thalk::SetGuiGameHost(nullptr); }
    // A copy would empty the global slot when destroyed, while the first host is still in use.
    CScreenGuiGameHost(const CScreenGuiGameHost&) = delete;
    CScreenGuiGameHost& operator=(const CScreenGuiGameHost&) = delete;

    Thalk::CGuiManager* GetGuiManager() const override { return m_pManager; }
    std::wstring GetText(const std::string& strLabel) const override
    {
        return std::wstring(strLabel.begin(), strLabel.end());
    }
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters&) const override
    {
        // Uses the virtual GetText, so a derived host that overrides only that one changes
        // formatted texts too; the parameters are ignored.
        return GetText(strLabel);
    }
    bool GetTableString(int, std::uint32_t, std::string&) const override { return false; }
    void ActivateInputContext(const std::string&) override {}
    void DeactivateInputContext(const std::string&) override {}
    void SetCameraInputsEnabled(bool) override {}
    void ResumeMatchAfterMessageBox() override {}
    void SetCursor(int iCursor) override { m_iCursor = iCursor; }
    int GetCursor() const { return m_iCursor; }
    bool GetVideoMode(int& iWidth, int& iHeight) const override
    {
        iWidth = m_iWidth;
        iHeight = m_iHeight;
        return true;
    }
    void SetTimeChannelPaused(bool, std::size_t) override {}
    double GetClockMs() const override { return 0.0; }
    void CloseEnlargedMiniMap() override {}
    const CTextParameters* GetTextParameters() const override { return nullptr; }
    void SetTutorialBoxText(const std::string&, const CTextParameters*) override {}
    void SetTutorialBoxVisible(bool) override {}

private:
    // Borrowed: the host does not delete it.
    Thalk::CGuiManager* m_pManager;
    int m_iWidth;
    int m_iHeight;
    int m_iCursor = 0;
};
} // namespace Test
