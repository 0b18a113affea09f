#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/SignalTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace CEGUI
{
class EventArgs;
} // namespace CEGUI

namespace Sdk
{
class CGuiWindow;
} // namespace Sdk

namespace Thalk
{
// A small window-backed box with a text, shown on top of every other window,
// independent of the dialog-box manager's boxes. Its owner constructs it,
// loads it, shows it, and at the end hides, releases and deletes it.
class CGuiMessageBox
{
    SDK_CLASS_DESC_ROOT(CGuiMessageBox)

public:
    CGuiMessageBox() = default;
    CGuiMessageBox(const CGuiMessageBox&) = delete;
    CGuiMessageBox& operator=(const CGuiMessageBox&) = delete;
    virtual ~CGuiMessageBox() = default;

    virtual bool Load();
    virtual void Release() {}
    virtual bool ShowTable1String(std::uint32_t uiString);
    virtual bool ShowTable0String(std::uint32_t uiString);
    virtual bool Show(const std::string& strText);
    virtual void Hide();
    virtual bool IsVisible() const;
    virtual void SetEnabled(bool bEnabled);
    virtual bool IsActive() const;
    virtual void Update();
    virtual std::string GetLayoutName() const = 0;
    virtual std::string GetRootName() const = 0;
    virtual std::string GetTextName() const = 0;
    virtual Sdk::CGuiWindow* GetRoot() const { return m_pRoot; }
    virtual Sdk::CGuiWindow* GetTextRecord() const;

protected:
    Sdk::CGuiWindow* GetChild(const std::string& strName) const;
    void AddSubscription(Sdk::CGuiWindow* pWindow, const char* szEvent, Sdk::CSlotGuiEvent& slot);
    void UnsubscribeAll();
    static void SetWindowEnabled(Sdk::CGuiWindow* pWindow, bool bEnabled);

private:
    std::vector<std::pair<Sdk::CGuiWindow*, Sdk::CSlotGuiEvent*>> m_vSubscriptions;
    bool m_bActivated = false;
    Sdk::CGuiWindow* m_pRoot = nullptr;
};

// The box with Yes and No, answering Return as Yes and Escape as No once its
// fade-in is over. Both answers hide the box, then call the owner's answer.
class CGuiMessageBoxYesNo : public CGuiMessageBox
{
    SDK_CLASS_DESC(CGuiMessageBoxYesNo, CGuiMessageBox)

public:
    using Answer = Sdk::CSlotGuiEvent::Function;

    bool ShowTable1String(std::uint32_t uiString) override { return CGuiMessageBox::ShowTable1String(uiString); }
    bool ShowTable0String(std::uint32_t uiString) override { return CGuiMessageBox::ShowTable0String(uiString); }
    bool Show(const std::string& strText) override;
    void SetEnabled(bool bEnabled) override;
    std::string GetLayoutName() const override { return "Gui/Layouts/MsgBox/MsgBoxYesNo.layout"; }
    std::string GetRootName() const override { return "MsgBoxYesNo"; }
    std::string GetTextName() const override { return "MsgBoxYesNo/Msg/Text"; }
    std::string GetYesButtonName() const { return "MsgBoxYesNo/Msg/YesButton"; }
    std::string GetNoButtonName() const { return "MsgBoxYesNo/Msg/NoButton"; }
    Sdk::CGuiWindow* GetYesButton() const { return GetChild(GetYesButtonName()); }
    Sdk::CGuiWindow* GetNoButton() const { return GetChild(GetNoButtonName()); }

    // What the owner does after each answer; an empty one does nothing.
    void SetAnswers(const Answer& yes, const Answer& no);

    bool OnYes(const CEGUI::EventArgs& args);
    bool OnNo(const CEGUI::EventArgs& args);
    bool OnKeyUp(const CEGUI::EventArgs& args);

    Sdk::CSlotGuiEvent m_YesSlot;
    Sdk::CSlotGuiEvent m_NoSlot;
    Sdk::CSlotGuiEvent m_KeySlot;

private:
    bool Answered(const Answer& answer, const CEGUI::EventArgs& args);

    Answer m_kOwnerYes;
    Answer m_kOwnerNo;
};
} // namespace Thalk
