#pragma once

#include "GameCenterTestHost.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "Sdk/App/ActorTestGame.h"
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Support/GameCenter/TestCertificates.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Test
{
// What the GUI actor's current state saw of one event.
struct CGuiDelivery
{
    std::string strClass;
    Thalk::GC::GameCenterError oError;
    // The cache's account id when the event arrived: the game-center states ran first.
    std::uint32_t uiAccountIdSeen = 0;
};

// Which machine received which event, in the order of the calls: 'G' for
// the game-center actor's, 'U' for the GUI actor's.
using DeliveryOrder = std::vector<std::pair<char, const Sdk::CStateMsg*>>;

// Stands for the start-menu state: records the events and, as the start
// menus do, files the equipment answers into the cache.
class CRecordingGuiState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CRecordingGuiState, Sdk::CActorState)

public:
    CRecordingGuiState(std::vector<CGuiDelivery>* pDeliveries, DeliveryOrder* pOrder)
        : m_pDeliveries(pDeliveries), m_pOrder(pOrder)
    {
    }

    void OnMessage(Sdk::CStateMsg* pMessage) override
    {
        const auto* pEvent = Sdk::DynamicCast<Thalk::GC::CGameCenterEvent>(pMessage);
        if (!pEvent)
        {
            return;
        }
        m_pOrder->emplace_back('U', pMessage);
        Thalk::DataInfoManager* pCache = Thalk::DataInfoManager::GetInstance();
        m_pDeliveries->push_back({pEvent->GetClassDesc()->GetName(), pEvent->GetError(), pCache->GetAccount().id()});
        if (const auto* pEquipment = Sdk::DynamicCast<Thalk::GC::EventEquipableForClass>(pMessage);
            pEquipment && !pEquipment->HasError())
        {
            pCache->AddEquipablesForClass(pEquipment->GetData());
        }
    }

private:
    std::vector<CGuiDelivery>* m_pDeliveries;
    DeliveryOrder* m_pOrder;
};

// The Connected state, noting each event before it does its work.
class CProbedConnectedState : public Thalk::CStateGameCenterConnected
{
public:
    explicit CProbedConnectedState(DeliveryOrder* pOrder) : m_pOrder(pOrder) {}

    void OnMessage(Sdk::CStateMsg* pMessage) override
    {
        if (Sdk::DynamicCast<Thalk::GC::CGameCenterEvent>(pMessage))
        {
            m_pOrder->emplace_back('G', pMessage);
        }
        Thalk::CStateGameCenterConnected::OnMessage(pMessage);
    }

private:
    DeliveryOrder* m_pOrder;
};

// A game with a root actor, the GUI actor and the game-center actor, talking
// over TLS on loopback to the scripted server, which the client trusts
// through the test authority named as its trust store.
class CGameCenterActorTest : public testing::Test
{
protected:
    static constexpr unsigned STEP_MS = 50;
    static constexpr unsigned FRAME_MS = 16;

    CGameCenterActorTest()
        : m_authority(m_tempDir.Path(), "GameCenterClientCA"),
          m_certificate(m_authority.Issue("gc", {"DNS:localhost", "IP:127.0.0.1"})), m_server(&m_certificate)
    {
        m_host.m_pLog = &m_game.m_kCapture.m_log;
        m_host.m_mapScript["ServerConfig"] = "Local";
        m_host.AddServerConfig("Local", "127.0.0.1", m_server.Port());
        m_section.GetOrCreateChild("TrustStore")->m_Value.SetFromString(m_authority.CertFile().string());
        m_host.m_component.Init(&m_section);
    }

    // Builds the actors; the game-center actor queues its Connecting state.
    void CreateActors()
    {
        m_pRoot = m_game.CreateRoot("root");
        m_game.SetStepping(true);
        const Sdk::CActorInit guiInit;
        m_pGui = m_game.CreateActor<Thalk::CActorGui>(&guiInit, m_pRoot);
        ASSERT_NE(m_pGui, nullptr);
        m_pGui->PushState(new CRecordingGuiState(&m_vGuiDeliveries, &m_vDeliveryOrder), 0);
        m_host.m_pGuiActor = m_pGui;
        const Thalk::CActorGameCenterInit init(&m_section);
        m_pActor = m_game.CreateActor<Thalk::CActorGameCenter>(&init, m_pRoot);
        m_game.SetStepping(false);
        ASSERT_NE(m_pActor, nullptr);
    }

    ~CGameCenterActorTest() override
    {
        if (m_pGui)
        {
            m_pGui->PopAllStates();
        }
        m_host.m_pGuiActor = nullptr;
    }

    // One frame of the game: a fixed step, then the frame's update.
    void Frame(unsigned uiFrameMs = FRAME_MS)
    {
        m_game.PhysicStep(STEP_MS);
        m_game.UpdateTree(uiFrameMs);
    }

    // Steps only (no simulated time for the time-outs and the retry).
    void StepOnly() { m_game.PhysicStep(STEP_MS); }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    template <class TState> bool IsIn() const { return Sdk::IsKindOf<TState>(m_pActor->GetState()); }

    bool ConnectAndWait()
    {
        return RunUntil([this] { return IsIn<Thalk::CStateGameCenterConnected>(); });
    }

    int CountGui(const std::string& strClass) const
    {
        int iCount = 0;
        for (const CGuiDelivery& delivery : m_vGuiDeliveries)
        {
            iCount += delivery.strClass == strClass ? 1 : 0;
        }
        return iCount;
    }

    const CGuiDelivery* LastGui(const std::string& strClass) const
    {
        for (auto it = m_vGuiDeliveries.rbegin(); it != m_vGuiDeliveries.rend(); ++it)
        {
            if (it->strClass == strClass)
            {
                return &*it;
            }
        }
        return nullptr;
    }

    // Sends and polls until the GUI has seen one more event of that class.
    bool SendAndWait(const google::protobuf::Message& request, const std::string& strEventClass)
    {
        const int iBefore = CountGui(strEventClass);
        if (!m_pActor->SendRequest(request))
        {
            return false;
        }
        return RunUntil([&] { return CountGui(strEventClass) > iBefore; });
    }

    Thalk::DataInfoManager& Cache() { return *Thalk::DataInfoManager::GetInstance(); }

    CTempDir m_tempDir;
    CTestCertificateAuthority m_authority;
    CTestServerCertificate m_certificate;
    CScriptedGameCenterServer m_server;
    CTestGameCenterHost m_host;
    Sdk::CDataTree m_section{"GameCenter"};
    CActorTestGame m_game;
    CTraceActor* m_pRoot = nullptr;
    Thalk::CActorGui* m_pGui = nullptr;
    Thalk::CActorGameCenter* m_pActor = nullptr;
    std::vector<CGuiDelivery> m_vGuiDeliveries;
    DeliveryOrder m_vDeliveryOrder;
};
// The actor in its Connected state without a connection: requests are
// queued and never written (no step runs the transport), and answers are
// handed to the client as if received.
class CConnectedActorTest : public CGameCenterActorTest
{
protected:
    void SetUp() override
    {
        CreateActors();
        m_pActor->ClearCommands();
        m_pActor->ChangeState(new Thalk::CStateGameCenterConnected(), 0);
    }

    // The token of the call the request left, ~0 when it left none.
    std::uint32_t Send(const google::protobuf::Message& request)
    {
        EXPECT_TRUE(m_pActor->SendRequest(request));
        return m_pActor->GetPendingCalls().empty() ? ~0u : m_pActor->GetPendingCalls().back().uiToken;
    }

    void Receive(const google::protobuf::Message& message, std::uint32_t uiToken)
    {
        ::GC::Core::Packet packet;
        packet.set_token(uiToken);
        packet.set_type(message.GetDescriptor()->name());
        packet.set_message(message.SerializePartialAsString());
        m_pActor->GetClient()->OnPacket(packet.SerializeAsString());
    }

    // Hands a notification to the actor as the packet layer does.
    template <class TEvent, class TMessage> void Notify(const TMessage& message)
    {
        auto pEvent = std::make_unique<TEvent>();
        pEvent->GetData().CopyFrom(message);
        m_pActor->DeliverEvent(pEvent.get());
    }

    // The type names of the pending calls' events, oldest first.
    std::vector<std::string> PendingEventClasses() const
    {
        std::vector<std::string> vNames;
        for (const Thalk::GameCenterCall& call : m_pActor->GetPendingCalls())
        {
            std::unique_ptr<Thalk::GC::CGameCenterEvent> pEvent(call.pfnEventBuilder());
            vNames.push_back(pEvent->GetClassDesc()->GetName());
        }
        return vNames;
    }
};
} // namespace Test
