#pragma once

#include "Thalk/Game/Actors/GameCenter/ChatFloodGate.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include "GC2Client/ProtobufProtocol.h"
#include "Sdk/App/Actor.h"

#include "packet.pb.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CRightClickHost;
class CGuiCustomHost;
class CActorGameCenter;

// Init record of the game-center actor: the "GameCenter" section of the game
// actor's settings.
class CActorGameCenterInit : public Sdk::CActorInit
{
    SDK_CLASS_DESC(CActorGameCenterInit, Sdk::CActorInit)

public:
    explicit CActorGameCenterInit(const Sdk::CDataTree* pSettings = nullptr) : m_pSettings(pSettings) {}

    const Sdk::CDataTree* m_pSettings;
};

// A sent request that waits for its answer.
struct GameCenterCall
{
    GameCenterCall(std::uint32_t uiCallToken, GC::FEventBuilder pfnBuilder, float fCallTimeout);

    std::uint32_t uiToken;
    float fElapsed = 0.0f;
    float fTimeout;
    GC::FEventBuilder pfnEventBuilder;
};

// The game's connection to the game center: the packet protocol over TLS,
// bound to the game-center actor, which receives its connection events.
class CGameCenterClient final : public GC2Client::ProtobufProtocol
{
public:
    CGameCenterClient() = default;
    ~CGameCenterClient() { CGameCenterClient::Release(); }

    using GC2Client::ProtobufProtocol::Init;
    bool Init(CActorGameCenter* pActorGameCenter, const GC2Client::TlsSettings& tlsSettings);
    bool Release() override;
    void OnConnected() override;
    void OnConnectionError(const GC2Client::Error& error) override;
    void OnError(const GC2Client::Error& error) override;
    void OnRequestFailed(std::uint32_t uiToken, const std::string& strType) override;

    // Routes packets of type T (by its short name) to the actor's handler.
    template <class T> void Register(CActorGameCenter* pActor, void (CActorGameCenter::*pHandler)(T*, std::uint32_t))
    {
        RegisterCallback(pActor, pHandler);
    }

private:
    CActorGameCenter* m_pActor = nullptr;
};

// The game's single point of contact with the game center: owns the client,
// runs the Connecting, Connected and Offline states, sends the requests of the
// screens and keeps one pending call per request that expects an answer.
// Answers, server exceptions, time-outs and notifications become events
// delivered to this actor's machine first and to the GUI actor's second.
class CActorGameCenter : public Sdk::CActor
{
    SDK_CLASS_DESC(CActorGameCenter, Sdk::CActor)

public:
    enum EContextMode
    {
        CONTEXT_NONE = 1,
        CONTEXT_OFFLINE = 2,
        CONTEXT_PLATFORM = 3,
    };

    static constexpr float CALL_TIMEOUT = 45.0f;
    static constexpr float RECONNECT_PERIOD = 5.0f;

    CActorGameCenter();
    ~CActorGameCenter() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;
    // Once per frame: ages the pending calls and retries while offline.
    bool Update(const unsigned& uiDt) override;
    // Once per fixed step: all network work happens here.
    bool Step(const unsigned& uiDt) override;

    // Sends the request when connected; false (and the dial box) otherwise.
    bool SendRequest(const google::protobuf::Message& request);
    void Connect(const std::string& strHost, const std::string& strPort);
    void OnServerException(::GC::Core::ServerException* pException, std::uint32_t uiToken);
    void OnCallTimeout(const GameCenterCall& call);
    void OnConnectionLost();
    // A sent request never reached the server: its call fails now.
    void OnRequestFailed(std::uint32_t uiToken);

    bool IsContextPlatform() const { return m_iContextMode == CONTEXT_PLATFORM; }
    int GetContextMode() const { return m_iContextMode; }
    CGameCenterClient* GetClient() const { return m_pClient.get(); }
    const std::list<GameCenterCall>& GetPendingCalls() const { return m_lPendingCalls; }
    const std::map<std::string, GC::FEventBuilder>& GetEventBuilders() const { return m_mapEventBuilders; }

    // Hands the event to this actor's machine, then to the GUI actor's.
    void DeliverEvent(GC::CGameCenterEvent* pEvent);

#define GC_RESPONSE(Event, Package, Request, Response)                                                                 \
    void On##Response(GC::Package::Response* pMessage, std::uint32_t uiToken);
#define GC_NOTIFICATION(Event, Package, Notification)                                                                  \
    void On##Notification(GC::Package::Notification* pMessage, std::uint32_t uiToken);
#include "Thalk/Game/Actors/GameCenter/GameCenterEventTable.h"
#undef GC_RESPONSE
#undef GC_NOTIFICATION

private:
    template <class TEvent, class TMessage> void OnResponse(const TMessage& message, std::uint32_t uiToken);
    template <class TEvent, class TMessage> void OnNotification(const TMessage& message);
    // Whether a received chat line passes the flood gate.
    bool AdmitChatLine(const GC::Messaging::NotificationChatMessage& notification);
    void DeliverError(const GameCenterCall& call, const GC::GameCenterError& oError);
    void RegisterMessages();
    std::list<GameCenterCall>::iterator FindPendingCall(std::uint32_t uiToken);

    std::list<GameCenterCall> m_lPendingCalls;
    std::map<std::string, GC::FEventBuilder> m_mapEventBuilders;
    int m_iContextMode = CONTEXT_NONE;
    std::unique_ptr<GC2Client::LogSink> m_pLogSink;
    // The right-click menu's link to the game center while the actor lives.
    std::unique_ptr<CRightClickHost> m_pRightClickHost;
    // The hero preview's link to the data cache while the actor lives.
    std::unique_ptr<CGuiCustomHost> m_pCustomHost;
    std::unique_ptr<CGameCenterClient> m_pClient;
    CChatFloodGate m_chatFloodGate;
    float m_fReconnectTimer = RECONNECT_PERIOD;
    float m_fReconnectPeriod = RECONNECT_PERIOD;
};

// The initialised game-center actor; null when there is none.
CActorGameCenter* GetActorGameCenter();

// Queues on the machine the switch to a new Connecting state.
void ChangeStateToGameCenterConnecting(Sdk::CStateMachine* pMachine);
} // namespace Thalk
