#pragma once

#include "Sdk/Common/SignalTypes.h"
#include "Sdk/Input/InputKeyCode.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <map>
#include <memory>
#include <string>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Sdk
{
class CGuiInputs;
class CInputCommandContext;
class CInputKey;
class CSoundTicket;
} // namespace Sdk

namespace Thalk
{
class CActorGui;

// The GUI actor's companion for input and interface sounds: the keyboard's
// characters and keys go straight to CEGUI, mouse and pad buttons only as the
// named commands of the input context "Gui" (so they follow the bindings and
// that context's activation), and registered windows play the sounds their
// properties name when clicked, checked, selected or entered.
class CActorGuiInputs : public CStateGuiEventsReceiver<CActorGuiInputs>
{
public:
    // The six events a registered window sounds on.
    static constexpr const char* SOUND_EVENTS[] = {"MouseClick",        "CheckStateChanged", "ListSelectionAccepted",
                                                   "DropListDisplayed", "DropListRemoved",   "SelectStateChanged"};

    explicit CActorGuiInputs(CActorGui* pOwner);
    ~CActorGuiInputs() override;

    Sdk::CGuiWindow* GetWindow(const std::string& strName) const override;

    void SubscribeConsoleEvents();
    // False when the command context cannot be attached: no command then.
    bool RegisterCommands();
    void RemoveCommands();
    bool RegisterWindow(Sdk::CGuiWindow* pWindow);
    void UnregisterWindow(Sdk::CGuiWindow* pWindow);
    void RegisterMouseEnter(Sdk::CGuiWindow* pWindow);
    void ConnectDevice(bool bConnect);

    // Plays the sound a window's property names (see the .cpp for the rules).
    void PlayWindowSound(const CEGUI::Window* pWindow, const char* szProperty);

    const std::map<std::string, Sdk::CSoundTicket*>& GetSoundTickets() const { return m_mSoundTickets; }
    Sdk::CInputCommandContext* GetCommandContext() const { return m_pCommands.get(); }

private:
    // Device slots.
    void OnChar(unsigned int uiCode);
    void OnKeyDown(const Sdk::EInputKey::CType& eKey);
    void OnKeyUp(const Sdk::EInputKey::CType& eKey);

    // Named commands.
    void OnMouseLeftDown(Sdk::CInputKey* pKey);
    void OnMouseLeftUp(Sdk::CInputKey* pKey);
    void OnMouseRightDown(Sdk::CInputKey* pKey);
    void OnMouseRightUp(Sdk::CInputKey* pKey);
    void OnPadLeftDown(Sdk::CInputKey* pKey);
    void OnPadLeftUp(Sdk::CInputKey* pKey);
    void OnPadRightDown(Sdk::CInputKey* pKey);
    void OnPadRightUp(Sdk::CInputKey* pKey);
    void OnNothing(Sdk::CInputKey* pKey);
    void OnToggleGuiRendering(Sdk::CInputKey* pKey);
    void OnToggleConsole(Sdk::CInputKey* pKey);

    // GUI events.
    bool OnConsoleSubmitClicked(const CEGUI::EventArgs& args);
    bool OnConsoleKeyDown(const CEGUI::EventArgs& args);
    bool OnMouseEnter(const CEGUI::EventArgs& args);
    bool OnMouseClick(const CEGUI::EventArgs& args);
    bool OnCheckStateChanged(const CEGUI::EventArgs& args);
    bool OnListSelectionAccepted(const CEGUI::EventArgs& args);
    bool OnDropListDisplayed(const CEGUI::EventArgs& args);
    bool OnDropListRemoved(const CEGUI::EventArgs& args);
    bool OnSelectStateChanged(const CEGUI::EventArgs& args);
    bool PlayEventSound(const CEGUI::EventArgs& args, const char* szProperty);

    Sdk::CGuiInputs* GetGuiInputs() const;
    void Inject(void (Sdk::CGuiInputs::*pfnInject)(Sdk::EInputKey::CType), Sdk::EInputKey::CType eKey);

    std::map<std::string, Sdk::CSoundTicket*> m_mSoundTickets;
    CActorGui* m_pOwner;
    std::unique_ptr<Sdk::CInputCommandContext> m_pCommands;
    Sdk::CSlotInputCode m_charSlot;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_keyDownSlot;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_keyUpSlot;
    bool m_bDeviceConnected = false;
};
} // namespace Thalk
