/*
 * Feeds keyboard, mouse and pad input into the GUI system and turns window events into sounds.
 * Device signals and named commands end in Inject or OnChar, which look up the GUI inputs afresh
 * on each call and drop the input when there are none. Window events end in PlayWindowSound, which
 * reads a sound name from a property of the window and plays its ticket from a map shared by the
 * registered windows. Subscriptions, command bindings and slots hold a raw pointer to this object,
 * so the destructor undoes them before the members go away.
 */
#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"

#include "Sdk/App/SoundManager.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Input/Win32/InputStateKeyboard.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"

#include <CEGUI/InputEvent.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/RadioButton.h>

namespace Thalk
{
namespace
{
constexpr const char* CLICK_SOUND = "ClickSound";
constexpr const char* ROLL_OVER_SOUND = "RollOverSound";

const CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    // The pointer form of the cast yields null instead of throwing when the event carries no
    // window, and PlayWindowSound then returns without playing.
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs ? pArgs->window : nullptr;
}

Sdk::CInputStateDevice* GetKeyboard()
{
    Sdk::CInputManager* pManager = Sdk::CInputManager::GetInstance();
    return pManager ? pManager->GetKeyboardState() : nullptr;
}
} // namespace

CActorGuiInputs::CActorGuiInputs(CActorGui* pOwner) : m_pOwner(pOwner)
{
    using KeyFunction = Sdk::CFunction<void(const Sdk::EInputKey::CType&)>;
    // The slots are bound once here but receive nothing until ConnectDevice(true). They capture
    // this object's address, so it must stay in place while they are connected.
    m_charSlot.SetFunction(Sdk::CFunction<void(unsigned int)>::Bind<&CActorGuiInputs::OnChar>(this));
    m_keyDownSlot.SetFunction(KeyFunction::Bind<&CActorGuiInputs::OnKeyDown>(this));
    m_keyUpSlot.SetFunction(KeyFunction::Bind<&CActorGuiInputs::OnKeyUp>(this));
}

CActorGuiInputs::~CActorGuiInputs()
{
    // Input is cut off first, so no key or command can arrive while the rest is torn down.
    ConnectDevice(false);
    RemoveCommands();
    CGuiActorHost* pHost = GetGuiActorHost();
    Sdk::CSoundManager* pSound = pHost ? pHost->GetSoundManager() : nullptr;
    // The map holds one entry per sound name, so a ticket shared by several windows is released
    // only once. Null entries mark names that got no ticket and are skipped.
    for (auto& entry : m_mSoundTickets)
    {
        if (pSound != nullptr && entry.second != nullptr)
        {
            pSound->ReleaseTicket(entry.second);
        }
    }
    m_mSoundTickets.clear();
    UnsubscribeAll();
}

Sdk::CGuiWindow* CActorGuiInputs::GetWindow(const std::string& strName) const
{
    return m_pOwner ? m_pOwner->GetWindow(strName) : nullptr;
}

Sdk::CGuiInputs* CActorGuiInputs::GetGuiInputs() const
{
    // Each link of the chain from owner to system to inputs may be null, and callers treat a null
    // result as "no GUI to feed".
    Sdk::CGuiSystem* pSystem = m_pOwner ? m_pOwner->GetGuiSystem() : nullptr;
    return pSystem ? pSystem->GetInputs() : nullptr;
}

void CActorGuiInputs::SubscribeConsoleEvents()
{
    Subscribe<&CActorGuiInputs::OnConsoleSubmitClicked>(GetWindow(CActorGui::CONSOLE_SUBMIT), "Clicked");
    Subscribe<&CActorGuiInputs::OnConsoleKeyDown>(GetWindow(CActorGui::CONSOLE_EDITBOX), "KeyDown");
}

bool CActorGuiInputs::RegisterCommands()
{
    Sdk::CInputCommandManager* pManager = Sdk::CInputCommandManager::GetInstance();
    auto pCommands = std::make_unique<Sdk::CInputCommandContext>();
    if (pManager == nullptr || !pCommands->Init(pManager))
    {
        return false;
    }
    // The context becomes a member only after Init succeeded, so a failed call leaves m_pCommands
    // as it was. Call RemoveCommands before registering again, because this assignment destroys a
    // context still held without its RemoveAll and Release.
    m_pCommands = std::move(pCommands);
    using CSelf = CActorGuiInputs;
    m_pCommands->AddCommand<&CSelf::OnMouseLeftDown>("MouseLeftDown", this);
    m_pCommands->AddCommand<&CSelf::OnMouseLeftUp>("MouseLeftUp", this);
    m_pCommands->AddCommand<&CSelf::OnMouseRightDown>("MouseRightDown", this);
    m_pCommands->AddCommand<&CSelf::OnMouseRightUp>("MouseRightUp", this);
    m_pCommands->AddCommand<&CSelf::OnPadLeftDown>("PadLeftDown", this);
    m_pCommands->AddCommand<&CSelf::OnPadLeftUp>("PadLeftUp", this);
    m_pCommands->AddCommand<&CSelf::OnPadRightDown>("PadRightDown", this);
    m_pCommands->AddCommand<&CSelf::OnPadRightUp>("PadRightUp", this);
    // These names are bound to an empty handler, so they exist in this context but have no effect
    // here.
    for (const char* szName : {"NextTabWindow", "PreviousTabWindow", "ClipboardCopy", "ClipboardCut", "ClipboardPaste"})
    {
        m_pCommands->AddCommand<&CSelf::OnNothing>(szName, this);
    }
    m_pCommands->AddCommand<&CSelf::OnToggleGuiRendering>("ToggleGuiRendering", this);
    m_pCommands->AddCommand<&CSelf::OnToggleConsole>("ToggleConsole", this);
    return true;
}

void CActorGuiInputs::RemoveCommands()
{
    if (m_pCommands)
    {
        // The bindings go before the context itself. The pointer is null afterwards, so a second
        // call, such as the destructor's after an explicit one, does nothing.
        m_pCommands->RemoveAll();
        m_pCommands->Release();
        m_pCommands.reset();
    }
}

bool CActorGuiInputs::RegisterWindow(Sdk::CGuiWindow* pWindow)
{
    if (pWindow == nullptr)
    {
        return false;
    }
    using CSelf = CActorGuiInputs;
    // Handlers are paired with SOUND_EVENTS by index, so the array's order matters. Index 3 is
    // "DropListDisplayed", whose handler plays the "ListDisplayedSound" property; swapping two
    // names in the array would swap their sounds.
    Subscribe<&CSelf::OnMouseClick>(pWindow, SOUND_EVENTS[0]);
    Subscribe<&CSelf::OnCheckStateChanged>(pWindow, SOUND_EVENTS[1]);
    Subscribe<&CSelf::OnListSelectionAccepted>(pWindow, SOUND_EVENTS[2]);
    Subscribe<&CSelf::OnDropListDisplayed>(pWindow, SOUND_EVENTS[3]);
    Subscribe<&CSelf::OnDropListRemoved>(pWindow, SOUND_EVENTS[4]);
    Subscribe<&CSelf::OnSelectStateChanged>(pWindow, SOUND_EVENTS[5]);
    return true;
}

void CActorGuiInputs::UnregisterWindow(Sdk::CGuiWindow* pWindow)
{
    if (pWindow == nullptr)
    {
        return;
    }
    // Covers just the six sound events. "MouseEnter", subscribed through RegisterMouseEnter, is
    // not in the array and is not touched here.
    for (const char* szEvent : SOUND_EVENTS)
    {
        UnsubscribeEvent(pWindow, szEvent);
    }
}

void CActorGuiInputs::RegisterMouseEnter(Sdk::CGuiWindow* pWindow)
{
    Subscribe<&CActorGuiInputs::OnMouseEnter>(pWindow, "MouseEnter");
}

void CActorGuiInputs::ConnectDevice(bool bConnect)
{
    Sdk::CInputStateDevice* pKeyboard = GetKeyboard();
    // Repeated calls with the same value stop here, so a slot is not connected twice. If the flag
    // is true but the keyboard is gone, it becomes true && false = false, and a later
    // ConnectDevice(true) with a new keyboard connects again.
    if (pKeyboard == nullptr || bConnect == m_bDeviceConnected)
    {
        // The device went first: its signals took their connections along.
        m_bDeviceConnected = m_bDeviceConnected && pKeyboard != nullptr;
        return;
    }
    if (bConnect)
    {
        // The slots are members of this object, so their lifetime is not the signal's to decide.
        // The branch below must disconnect the same three pairs.
        pKeyboard->GetCharSignal()->Connect(&m_charSlot, Sdk::CONNECT_KEEP_SLOT);
        pKeyboard->GetKeyDownSignal()->Connect(&m_keyDownSlot, Sdk::CONNECT_KEEP_SLOT);
        pKeyboard->GetKeyUpSignal()->Connect(&m_keyUpSlot, Sdk::CONNECT_KEEP_SLOT);
    }
    else
    {
        m_charSlot.Disconnect(pKeyboard->GetCharSignal());
        m_keyDownSlot.Disconnect(pKeyboard->GetKeyDownSignal());
        m_keyUpSlot.Disconnect(pKeyboard->GetKeyUpSignal());
    }
    m_bDeviceConnected = bConnect;
}

void CActorGuiInputs::Inject(void (Sdk::CGuiInputs::*pfnInject)(Sdk::EInputKey::CType), Sdk::EInputKey::CType eKey)
{
    // The member pointer picks the kind of injection, so the key, mouse and pad handlers share
    // this one null check.
    if (Sdk::CGuiInputs* pInputs = GetGuiInputs())
    {
        (pInputs->*pfnInject)(eKey);
    }
}

void CActorGuiInputs::OnChar(unsigned int uiCode)
{
    if (Sdk::CGuiInputs* pInputs = GetGuiInputs())
    {
        // Characters bypass Inject because InjectChar takes an integer code, not a key type.
        pInputs->InjectChar(static_cast<int>(uiCode));
    }
}

void CActorGuiInputs::OnKeyDown(const Sdk::EInputKey::CType& eKey)
{
    Inject(&Sdk::CGuiInputs::InjectKeyDown, eKey);
}

void CActorGuiInputs::OnKeyUp(const Sdk::EInputKey::CType& eKey)
{
    Inject(&Sdk::CGuiInputs::InjectKeyUp, eKey);
}

void CActorGuiInputs::OnMouseLeftDown(Sdk::CInputKey*)
{
    // The injected button is fixed by the command and the triggering key is ignored, so the GUI
    // sees a left button even when the command is bound to another key.
    Inject(&Sdk::CGuiInputs::InjectMouseButtonDown, Sdk::EInputKey::MOUSE_LEFT);
}

void CActorGuiInputs::OnMouseLeftUp(Sdk::CInputKey*)
{
    Inject(&Sdk::CGuiInputs::InjectMouseButtonUp, Sdk::EInputKey::MOUSE_LEFT);
}

void CActorGuiInputs::OnMouseRightDown(Sdk::CInputKey*)
{
    Inject(&Sdk::CGuiInputs::InjectMouseButtonDown, Sdk::EInputKey::MOUSE_RIGHT);
}

void CActorGuiInputs::OnMouseRightUp(Sdk::CInputKey*)
{
    Inject(&Sdk::CGuiInputs::InjectMouseButtonUp, Sdk::EInputKey::MOUSE_RIGHT);
}

void CActorGuiInputs::OnPadLeftDown(Sdk::CInputKey*)
{
    // Pad input uses the general button injection, not the mouse one, again with a fixed key.
    Inject(&Sdk::CGuiInputs::InjectButtonDown, Sdk::EInputKey::PAD_LSTICK_LEFT);
}

void CActorGuiInputs::OnPadLeftUp(Sdk::CInputKey*)
{
    Inject(&Sdk::CGuiInputs::InjectButtonUp, Sdk::EInputKey::PAD_LSTICK_LEFT);
}

void CActorGuiInputs::OnPadRightDown(Sdk::CInputKey*)
{
    Inject(&Sdk::CGuiInputs::InjectButtonDown, Sdk::EInputKey::PAD_LSTICK_RIGHT);
}

void CActorGuiInputs::OnPadRightUp(Sdk::CInputKey*)
{
    Inject(&Sdk::CGuiInputs::InjectButtonUp, Sdk::EInputKey::PAD_LSTICK_RIGHT);
}

void CActorGuiInputs::OnNothing(Sdk::CInputKey*) {}

void CActorGuiInputs::OnToggleGuiRendering(Sdk::CInputKey*)
{
    if (CGuiActorHost* pHost = GetGuiActorHost())
    {
        pHost->ToggleGuiRendering();
    }
}

void CActorGuiInputs::OnToggleConsole(Sdk::CInputKey*)
{
    if (m_pOwner)
    {
        m_pOwner->ToggleConsole();
    }
}

bool CActorGuiInputs::OnConsoleSubmitClicked(const CEGUI::EventArgs&)
{
    if (m_pOwner)
    {
        m_pOwner->OnConsoleSubmitClicked();
    }
    // Returning true tells CEGUI that the event was handled, even without an owner.
    return true;
}

bool CActorGuiInputs::OnConsoleKeyDown(const CEGUI::EventArgs& args)
{
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // The owner decides whether the key was consumed; false leaves the event unhandled for CEGUI.
    return m_pOwner != nullptr && pKey != nullptr && m_pOwner->OnConsoleKeyDown(static_cast<int>(pKey->scancode));
}

bool CActorGuiInputs::OnMouseEnter(const CEGUI::EventArgs& args)
{
    return PlayEventSound(args, ROLL_OVER_SOUND);
}

bool CActorGuiInputs::OnMouseClick(const CEGUI::EventArgs& args)
{
    return PlayEventSound(args, CLICK_SOUND);
}

bool CActorGuiInputs::OnCheckStateChanged(const CEGUI::EventArgs& args)
{
    return PlayEventSound(args, "CheckedSound");
}

bool CActorGuiInputs::OnListSelectionAccepted(const CEGUI::EventArgs& args)
{
    return PlayEventSound(args, "ListSelAcceptedSound");
}

bool CActorGuiInputs::OnDropListDisplayed(const CEGUI::EventArgs& args)
{
    return PlayEventSound(args, "ListDisplayedSound");
}

bool CActorGuiInputs::OnDropListRemoved(const CEGUI::EventArgs& args)
{
    return PlayEventSound(args, "ListRemovedSound");
}

bool CActorGuiInputs::OnSelectStateChanged(const CEGUI::EventArgs& args)
{
    // A deselection plays nothing.
    const auto* pRadio = dynamic_cast<const CEGUI::RadioButton*>(EventWindow(args));
    // Moving a radio group's selection from A to B changes the state of both buttons. A is no
    // longer selected and is skipped, so one sound is heard rather than two.
    if (pRadio != nullptr && pRadio->isSelected())
    {
        PlayWindowSound(pRadio, "RadioStateChangedSound");
    }
    return true;
}

bool CActorGuiInputs::PlayEventSound(const CEGUI::EventArgs& args, const char* szProperty)
{
    // The event counts as handled whether or not a sound was played.
    PlayWindowSound(EventWindow(args), szProperty);
    return true;
}

// Silent while the owner's sound switch is off (a layout loading or
// unloading) and for windows that name neither a click nor a roll-over sound.
// A sound name's ticket is made once; a name without one stays silent.
void CActorGuiInputs::PlayWindowSound(const CEGUI::Window* pWindow, const char* szProperty)
{
    if (pWindow == nullptr || m_pOwner == nullptr || !m_pOwner->IsSoundEnabled())
    {
        return;
    }
    // Either of these two properties marks a window as taking part in sounds. A window that has
    // only "CheckedSound" stays silent when checked, although the requested property exists.
    if (!pWindow->isPropertyPresent(CLICK_SOUND) && !pWindow->isPropertyPresent(ROLL_OVER_SOUND))
    {
        return;
    }
    // CEGUI throws when an unknown property is read, so its presence is tested before getProperty.
    if (!pWindow->isPropertyPresent(szProperty))
    {
        return;
    }
    std::string strSound;
    Sdk::GuiGuard("reading a window's sound",
                  [&] { strSound = Sdk::GuiToStdString(pWindow->getProperty(szProperty), 2); });
    CGuiActorHost* pHost = GetGuiActorHost();
    Sdk::CSoundManager* pSound = pHost ? pHost->GetSoundManager() : nullptr;
    // The key is the sound's name, not the window or property, so two buttons naming the same
    // click sound share the ticket made for the first.
    auto it = m_mSoundTickets.find(strSound);
    if (it == m_mSoundTickets.end())
    {
        // A null result is stored as well, so CreateTicket is not asked again for that name.
        it = m_mSoundTickets.emplace(strSound, pSound ? pSound->CreateTicket(strSound) : nullptr).first;
    }
    // The manager is looked up on every call, so it can be absent even when a ticket is already
    // cached.
    if (it->second != nullptr && pSound != nullptr)
    {
        pSound->Play(it->second);
    }
}
} // namespace Thalk
