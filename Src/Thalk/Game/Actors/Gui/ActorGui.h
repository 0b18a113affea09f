#pragma once

#include "Sdk/App/Actor.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace Thalk
{
// The GUI actor. Its state machine receives every game-center event right
// after the game-center actor's, with the kit's SendMessage unchanged and no
// message hook; while the start menus are shown its current state is the
// start-menu state.
class CActorGui : public Sdk::CActor
{
    SDK_CLASS_DESC(CActorGui, Sdk::CActor)
};
} // namespace Thalk

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CActorGuiInit : public Sdk::CActorInit
{
    SDK_CLASS_DESC(CActorGuiInit, Sdk::CActorInit)

public:
    explicit CActorGuiInit(const Sdk::CDataTree* pSettings = nullptr) : m_pSettings(pSettings) {}

    const Sdk::CDataTree* m_pSettings;
};

// The start-menu state, pushed on the GUI actor by the menus; its screens
// come with the start menus and bind their windows' events to its handlers
// through the receiver it is.
class CStateGuiStart : public Sdk::CActorState, public CStateGuiEventsReceiver<CStateGuiStart>
{
    SDK_CLASS_DESC(CStateGuiStart, Sdk::CActorState)

public:
    static constexpr const char* CONNECTION_STATUS_WINDOW = "Login/LoginBox/Deco/ConnectionStatus";

    // The login box's connection icon: 0 failed, 1 connected, any other
    // value connecting. The same value again changes nothing.
    void SetConnectionStatus(int iStatus);
    int GetConnectionStatus() const { return m_iConnectionStatus; }
    // The image the icon shows; empty before any status.
    const char* GetConnectionImage() const { return m_szConnectionImage; }
    // How many times the icon changed.
    int GetConnectionIconChanges() const { return m_iConnectionIconChanges; }

private:
    int m_iConnectionStatus = -1;
    const char* m_szConnectionImage = "";
    int m_iConnectionIconChanges = 0;
};
} // namespace Thalk
