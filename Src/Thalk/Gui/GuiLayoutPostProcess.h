#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Sdk
{
class CGuiWindow;
} // namespace Sdk

namespace Thalk
{
class CGuiSystem;

// What the game does to every window of a layout it loads for the first
// time: the window's text, a label, is localised, and the window is
// registered for the GUI actor's pointer inputs and sounds. The windows wait
// in a list; the GUI manager empties it for a layout it loads before it shows
// it, and each frame's update goes on with what others queued.
class CGuiLayoutPostProcess
{
public:
    // The label's text in the current language; false when it has none.
    using CLabelLookup = std::function<bool(const std::string& strLabel, std::string* pstrText)>;
    using CWindowFunction = std::function<void(Sdk::CGuiWindow& window)>;

    // Windows processed by one frame's update.
    static constexpr std::uint32_t FRAME_BUDGET = 64;

    struct CEntry
    {
        Sdk::CGuiWindow* pWindow = nullptr;
        // A window destroyed before its turn is skipped.
        std::weak_ptr<const void> kLifetime;
        bool bShow = false;
    };

    virtual ~CGuiLayoutPostProcess() = default;

    virtual bool Init(CGuiSystem* pGuiSystem);
    virtual void Release();
    // Hides the root and queues it with all its descendants; false for null.
    virtual bool ProcessLayout(Sdk::CGuiWindow* pRoot);
    // Processes up to the frame budget of queued windows.
    virtual bool Update(int iElapsedMs);
    virtual void ProcessWindow(const CEntry& entry);
    // Processes every queued window.
    void Drain();
    // Every window whose text it localised, shown or hidden, takes the text
    // of its label again (after a language change); a window whose text the
    // game has set since keeps it.
    void LocalizeProcessedWindows() const;

    void SetLabelLookup(CLabelLookup lookup) { m_labelLookup = std::move(lookup); }
    void SetInputRegistration(CWindowFunction registration) { m_inputRegistration = std::move(registration); }
    size_t GetPendingCount() const { return m_vPending.size(); }

private:
    void ProcessLast();
    void LocalizeWindowText(Sdk::CGuiWindow& window) const;
    // The label's text on the window, both kept with it for a later language.
    void SetLabelText(CEGUI::Window& window, const std::string& strLabel) const;

    CGuiSystem* m_pGuiSystem = nullptr;
    std::uint32_t m_uiBudget = FRAME_BUDGET;
    std::vector<CEntry> m_vPending;
    CLabelLookup m_labelLookup;
    CWindowFunction m_inputRegistration;
};
} // namespace Thalk
