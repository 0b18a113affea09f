/*
 * Runs the game's link to its server from request to event. SendRequest hands a message to the
 * client and, when the event table pairs that request with an answer, records a pending call under
 * the token that Send returned. Client callbacks come back with that token, and the handlers find
 * the call, build its event and pass it to DeliverEvent. Update ages the calls and paces the
 * reconnections, while Step drives the network. State changes are queued on the machine, and Init
 * and Release must frame all use, since they set and clear the links that other code holds to this
 * actor.
 */
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"

#include "Thalk/Game/Actors/GameCenter/GameCenterCustomHost.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterRightClickHost.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include "Thalk/Game/Actors/GameCenter/GameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Script/Script.h"
#include "Thalk/DataInfo/DataInfoManager.h"

#include <algorithm>
#include <type_traits>

namespace Thalk
{
namespace
{
// Compress payloads larger than this many bytes.
constexpr unsigned int COMPRESSION_THRESHOLD = 100;

// Label of the calls that failed because the connection was lost.
constexpr const char* CONNECTION_LOST_LABEL = "CONNECTIONLOST";

// The error of a call that can get no answer: reported like a time-out that
// came early, under its own label.
GC::GameCenterError ConnectionLostError()
{
    return GC::GameCenterError(GC::GameCenterError::ERROR_CALL_TIMEOUT, 0, 0, CONNECTION_LOST_LABEL,
                               CONNECTION_LOST_LABEL);
}

// The actor that the "ChPass" console function sends through.
CActorGameCenter* s_pScriptActor = nullptr;

// The zero returned tells Lua that the function leaves no results on its stack, after a send as
// well as on the early exit. Sending through SendRequest means that the console gets the same
// refusal as the screens while there is no connection.
int ScriptChangePassword(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (!pScript || !s_pScriptActor || pScript->GetNbArgs() < 1)
    {
        return 0;
    }
    GC::AccountManagement::RequestChangePassword request;
    request.set_password(pScript->GetArg<std::string>(0));
    s_pScriptActor->SendRequest(request);
    return 0;
}

// The transport's few lines (connection errors, the handshake, dropped
// frames; never a payload) go to the game's log.
class CGameLogSink final : public GC2Client::LogSink
{
public:
    void Write(const std::string& strText) override
    {
        const CGameCenterHost* pHost = GetGameCenterHost();
        if (Sdk::CLog* pLog = pHost ? pHost->GetLog() : nullptr)
        {
            std::string strLine = strText;
            // The empty test must come first, because back() is undefined on an empty string, and
            // a text made of line feeds alone shrinks to one. "lost\n\n" becomes "lost".
            while (!strLine.empty() && strLine.back() == '\n')
            {
                strLine.pop_back();
            }
            pLog->WriteLine("Game center: " + strLine);
        }
    }
};

template <class TState> void QueueStateChange(Sdk::CStateMachine* pMachine)
{
    // A null machine is ignored, so callers need no check of their own.
    if (pMachine)
    {
        pMachine->PushCommand(Sdk::CStateCommand::ChangeStateTo<TState>(), false);
    }
}
} // namespace

CActorGameCenter* GetActorGameCenter()
{
    return s_pScriptActor;
}

void ChangeStateToGameCenterConnecting(Sdk::CStateMachine* pMachine)
{
    QueueStateChange<CStateGameCenterConnecting>(pMachine);
}

GameCenterCall::GameCenterCall(std::uint32_t uiCallToken, GC::FEventBuilder pfnBuilder, float fCallTimeout)
    : uiToken(uiCallToken), fTimeout(fCallTimeout), pfnEventBuilder(pfnBuilder)
{
    SDK_ASSERT_TEXT(pfnEventBuilder, "pfnEventBuilder", "Null Function Pointer passed in");
}

bool CGameCenterClient::Init(CActorGameCenter* pActorGameCenter, const GC2Client::TlsSettings& tlsSettings)
{
    SDK_ASSERT_TEXT(pActorGameCenter, "pActorgameCenter", "NULL pointer given");
    const CGameCenterHost* pHost = GetGameCenterHost();
    // Compression is on unless the script turns it off, and also when there is no host to ask.
    const bool bCompress = pHost ? pHost->GetScriptBool("GCCompression", true) : true;
    if (!ProtobufProtocol::Init(GC2Client::TRANSPORT_TLS, bCompress, COMPRESSION_THRESHOLD, tlsSettings))
    {
        return false;
    }
    // Set only once the transport is ready: the callbacks below test this pointer and leave the
    // actor alone while it is null.
    m_pActor = pActorGameCenter;
    return true;
}

bool CGameCenterClient::Release()
{
    // Cleared before the transport closes, so that a callback raised during the close no longer
    // reaches the actor. The destructor calls this method again after an explicit Release.
    m_pActor = nullptr;
    return ProtobufProtocol::Release();
}

void CGameCenterClient::OnConnected()
{
    ProtobufProtocol::OnConnected();
    if (m_pActor)
    {
        QueueStateChange<CStateGameCenterConnected>(m_pActor);
    }
}

void CGameCenterClient::OnConnectionError(const GC2Client::Error&)
{
    // Only the attempt of the Connecting state goes Offline: one it gave up
    // on may still fail later, when the transport's own time-out ends it.
    if (m_pActor && Sdk::IsKindOf<CStateGameCenterConnecting>(m_pActor->GetState()))
    {
        QueueStateChange<CStateGameCenterOffline>(m_pActor);
    }
}

// Handles the failure of an established connection, whereas OnConnectionError handles a failed
// attempt. No state is queued here, because OnConnectionLost sees to the pending calls first.
void CGameCenterClient::OnError(const GC2Client::Error&)
{
    if (m_pActor)
    {
        m_pActor->OnConnectionLost();
    }
}

// The token alone identifies the call, so the type name is not passed on.
void CGameCenterClient::OnRequestFailed(std::uint32_t uiToken, const std::string&)
{
    if (m_pActor)
    {
        m_pActor->OnRequestFailed(uiToken);
    }
}

CActorGameCenter::CActorGameCenter()
{
    if (Sdk::CScript* pScript = Sdk::CScript::GetInstance())
    {
        // The function is registered before Init has set s_pScriptActor, and until then a call to
        // it does nothing.
        pScript->RegisterFunction("ChPass", &ScriptChangePassword);
    }
}

CActorGameCenter::~CActorGameCenter()
{
    // Cleared only when it still points here, so that destroying one actor does not unlink another
    // that was initialised later.
    if (s_pScriptActor == this)
    {
        s_pScriptActor = nullptr;
    }
    // An actor destroyed without its Release leaves no link behind.
    if (GetGuiCustomHost() == m_pCustomHost.get())
        SetGuiCustomHost(nullptr);
    if (GetRightClickHost() == m_pRightClickHost.get())
        SetRightClickHost(nullptr);
}

bool CActorGameCenter::Init(const Sdk::CActorInit* pInit)
{
    if (!Sdk::CActor::Init(pInit))
    {
        return false;
    }
    const auto* pGameCenterInit = Sdk::DynamicCast<CActorGameCenterInit>(pInit);
    CGameCenterHost* pHost = GetGameCenterHost();
    // All preconditions are tested before the global links are set, so a refused Init leaves none
    // of them pointing at this actor.
    if (!pGameCenterInit || !pGameCenterInit->m_pSettings || !pHost || !pHost->GetGameCenter())
    {
        return false;
    }
    const bool bPlayOnline = pHost->GetScriptBool("PlayOnline", true);
    // The timer starts full, so the first retry does not wait five seconds. The first offline
    // Update finds 5.0 > 5.0 false and adds, say, 0.016; the next finds 5.016 > 5.0 and connects.
    m_fReconnectTimer = RECONNECT_PERIOD;
    m_fReconnectPeriod = RECONNECT_PERIOD;
    // Update retries only in the platform context, so with PlayOnline false an offline actor makes
    // no further attempts by itself.
    m_iContextMode = bPlayOnline ? CONTEXT_PLATFORM : CONTEXT_OFFLINE;
    s_pScriptActor = this;

    // The sink is attached before the client's Init, so that the first connection messages can be
    // logged. The client keeps a raw pointer to it, so the sink has to outlive the client; the
    // member order in the class ensures this on destruction.
    m_pLogSink = std::make_unique<CGameLogSink>();
    m_pClient = std::make_unique<CGameCenterClient>();
    m_pClient->SetLogSink(m_pLogSink.get());
    GC2Client::TlsSettings tlsSettings;
    tlsSettings.strCaFile = pHost->GetGameCenter()->GetTrustStore();
    m_pClient->Init(this, tlsSettings);
    // Needs the client created above, since each handler is registered on it, and must precede the
    // first connection so that no packet arrives without its handler.
    RegisterMessages();
    // The hero pop-ups ask the game center through this actor while it lives.
    CGuiPopUpManager::SetRequestSender([this](const google::protobuf::Message& request)
                                       { return SendRequest(request); });
    m_pRightClickHost = std::make_unique<CGameCenterRightClickHost>(*this);
    SetRightClickHost(m_pRightClickHost.get());
    m_pCustomHost = std::make_unique<CGameCenterCustomHost>(this);
    SetGuiCustomHost(m_pCustomHost.get());
    ChangeStateToGameCenterConnecting(this);
    return true;
}

// Fills the two lookups that the table drives: request name to event builder, used when sending,
// and packet type to handler, used when receiving.
void CActorGameCenter::RegisterMessages()
{
    m_mapEventBuilders.clear();
    m_pClient->Register(this, &CActorGameCenter::OnServerException);
// The key is the short message name without its package, the same name that SendRequest looks up.
// Two requests of the same short name in different packages would share one entry, the later row
// winning, so the names in the table must differ.
#define GC_RESPONSE(Event, Package, Request, Response)                                                                 \
    m_mapEventBuilders[GC::Package::Request::descriptor()->name()] = &GC::Build<GC::Event>;                            \
    m_pClient->Register(this, &CActorGameCenter::On##Response);
// A notification answers no request, so it gets a handler but no builder.
#define GC_NOTIFICATION(Event, Package, Notification) m_pClient->Register(this, &CActorGameCenter::On##Notification);
#include "Thalk/Game/Actors/GameCenter/GameCenterEventTable.h"
#undef GC_RESPONSE
#undef GC_NOTIFICATION
}

// Takes down the links in a safe order: outside code loses its pointers to the hosts before the
// hosts are destroyed, and the client is closed before it is freed. Calls still waiting are
// dropped without an error event.
void CActorGameCenter::Release()
{
    CGuiPopUpManager::SetRequestSender(CGuiPopUpManager::CRequestSender());
    // Another owner may have replaced the host since Init, and then its link is left in place.
    if (GetRightClickHost() == m_pRightClickHost.get())
        SetRightClickHost(nullptr);
    m_pRightClickHost.reset();
    if (GetGuiCustomHost() == m_pCustomHost.get())
        SetGuiCustomHost(nullptr);
    m_pCustomHost.reset();
    m_mapEventBuilders.clear();
    m_lPendingCalls.clear();
    if (m_pClient)
    {
        m_pClient->Release();
        m_pClient.reset();
    }
    if (s_pScriptActor == this)
    {
        s_pScriptActor = nullptr;
    }
    Sdk::CActor::Release();
}

bool CActorGameCenter::Update(const unsigned& uiDt)
{
    if (!Sdk::CActor::Update(uiDt))
    {
        return false;
    }
    if (const std::string strReport = m_chatFloodGate.TakeReport(CChatFloodGate::Clock::now()); !strReport.empty())
        SDK_WARNING("Game center: %s", strReport.c_str());
    // Milliseconds to seconds, the unit of the time-outs and of the reconnect timer: 16 gives
    // 0.016.
    const float fDt = static_cast<float>(uiDt) * 0.001f;
    for (auto it = m_lPendingCalls.begin(); it != m_lPendingCalls.end();)
    {
        it->fElapsed += fDt;
        // The comparison is strict, so a call at exactly 45 seconds still waits until the next
        // frame.
        if (it->fElapsed > it->fTimeout)
        {
            OnCallTimeout(*it);
            // Erased after delivery, as OnCallTimeout works on this very element. A receiver may
            // send a new request meanwhile: it is appended to the list, which leaves the iterator
            // valid, and the loop then ages it too.
            it = m_lPendingCalls.erase(it);
        }
        else
        {
            ++it;
        }
    }
    if (m_iContextMode == CONTEXT_PLATFORM && Sdk::IsKindOf<CStateGameCenterOffline>(GetState()))
    {
        if (m_fReconnectTimer > m_fReconnectPeriod)
        {
            // Reset at once because the change is only queued: if the state is still Offline on
            // the next frame, the timer keeps a second attempt from being queued. Time spent in
            // other states does not count towards the next retry.
            m_fReconnectTimer = 0.0f;
            ChangeStateToGameCenterConnecting(this);
        }
        else
        {
            m_fReconnectTimer += fDt;
        }
    }
    return true;
}

bool CActorGameCenter::Step(const unsigned& uiDt)
{
    if (m_pClient)
    {
        // Comes before the base class steps, so the events of packets that have arrived are
        // delivered first.
        m_pClient->Update();
    }
    return Sdk::CActor::Step(uiDt);
}

// True means that the request was handed to the client, not that it reached the server. A later
// failure arrives as an error event, and only for requests that have a pending call.
bool CActorGameCenter::SendRequest(const google::protobuf::Message& request)
{
    // The state decides, not the socket: after OnConnected has queued the switch, requests are
    // still refused until the machine has entered the Connected state.
    if (!m_pClient || !Sdk::IsKindOf<CStateGameCenterConnected>(GetState()))
    {
        if (CGameCenterHost* pHost = GetGameCenterHost())
        {
            pHost->ShowOkDialBox("TITLE_CANTCONTACTSERVER", "TEXT_CANTCONTACTSERVER");
        }
        return false;
    }
    const auto uiToken = static_cast<std::uint32_t>(m_pClient->Send(request));
    const std::string& strType = request.GetDescriptor()->name();
    // The type and the size only: a request may carry a password.
    if (CGameCenterHost* pHost = GetGameCenterHost(); pHost && pHost->GetLog())
    {
        pHost->GetLog()->Printf("Game-center request %s sent (%zu bytes, token %u)\n", strType.c_str(),
                                request.ByteSizeLong(), uiToken);
    }
    const auto it = m_mapEventBuilders.find(strType);
    // A request missing from the table is sent without a pending call, so neither a time-out nor a
    // server exception is reported for it.
    if (it != m_mapEventBuilders.end())
    {
        m_lPendingCalls.emplace_back(uiToken, it->second, CALL_TIMEOUT);
    }
    return true;
}

void CActorGameCenter::Connect(const std::string& strHost, const std::string& strPort)
{
    if (m_pClient)
    {
        m_pClient->Connect(strHost, strPort);
    }
}

// Returns end() for an unknown token, which each caller must test before use.
std::list<GameCenterCall>::iterator CActorGameCenter::FindPendingCall(std::uint32_t uiToken)
{
    return std::find_if(m_lPendingCalls.begin(), m_lPendingCalls.end(),
                        [uiToken](const GameCenterCall& call) { return call.uiToken == uiToken; });
}

// The event stays owned by the caller, which destroys it after this returns, so a receiver has to
// copy whatever it wants to keep.
void CActorGameCenter::DeliverEvent(GC::CGameCenterEvent* pEvent)
{
    SendMessage(pEvent, false);
    if (const CGameCenterHost* pHost = GetGameCenterHost())
    {
        if (Sdk::CActor* pGui = pHost->GetGuiActor())
        {
            pGui->SendMessage(pEvent, false);
        }
    }
}

template <class TEvent, class TMessage>
void CActorGameCenter::OnResponse(const TMessage& message, std::uint32_t uiToken)
{
    const auto itCall = FindPendingCall(uiToken);
    // An unknown token is normal for a late answer: when a call timed out after 45 seconds, an
    // answer arriving at 50 finds nothing and is dropped, so the receivers do not get both an
    // error and a result.
    if (itCall == m_lPendingCalls.end())
    {
        return;
    }
    // If the allocation fails no event is delivered, but the call is still erased below and cannot
    // time out afterwards.
    if (std::unique_ptr<TEvent> pEvent(new (std::nothrow) TEvent()); pEvent)
    {
        pEvent->GetData().CopyFrom(message);
        DeliverEvent(pEvent.get());
    }
    // Receivers may have added calls; the list keeps this one's place.
    m_lPendingCalls.erase(itCall);
}

// A line is the player's own when its sender id equals the account id. Without account data or
// without a chat message in the packet it counts as someone else's, and so falls under the limit.
bool CActorGameCenter::AdmitChatLine(const GC::Messaging::NotificationChatMessage& notification)
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    const bool bOwnLine = pData != nullptr && notification.has_chatmessage() &&
                          notification.chatmessage().idfrom() == pData->GetAccount().id();
    return m_chatFloodGate.Admit(bOwnLine, CChatFloodGate::Clock::now());
}

template <class TEvent, class TMessage> void CActorGameCenter::OnNotification(const TMessage& message)
{
    // Resolved at compile time: only the chat notification contains this check. A refused line
    // stops here, before an event is built or any receiver runs.
    if constexpr (std::is_same_v<TMessage, GC::Messaging::NotificationChatMessage>)
    {
        if (!AdmitChatLine(message))
            return;
    }
    if (std::unique_ptr<TEvent> pEvent(new (std::nothrow) TEvent()); pEvent)
    {
        pEvent->GetData().CopyFrom(message);
        DeliverEvent(pEvent.get());
    }
}

// Expands the same table again, now to define the handlers that RegisterMessages hands to the
// client. A new row therefore needs no code here.
#define GC_RESPONSE(Event, Package, Request, Response)                                                                 \
    void CActorGameCenter::On##Response(GC::Package::Response* pMessage, std::uint32_t uiToken)                        \
    {                                                                                                                  \
        OnResponse<GC::Event>(*pMessage, uiToken);                                                                     \
    }
#define GC_NOTIFICATION(Event, Package, Notification)                                                                  \
    void CActorGameCenter::On##Notification(GC::Package::Notification* pMessage, std::uint32_t)                        \
    {                                                                                                                  \
        OnNotification<GC::Event>(*pMessage);                                                                          \
    }
#include "Thalk/Game/Actors/GameCenter/GameCenterEventTable.h"
#undef GC_RESPONSE
#undef GC_NOTIFICATION

// Builds the same event type that a successful answer would have used, with the error set and no
// answer data, so receivers get success and failure through one event. Without a builder nothing
// is delivered.
void CActorGameCenter::DeliverError(const GameCenterCall& call, const GC::GameCenterError& oError)
{
    std::unique_ptr<GC::CGameCenterEvent> pEvent(call.pfnEventBuilder ? call.pfnEventBuilder() : nullptr);
    SDK_ASSERT_TEXT(pEvent, "gcEvent", "No Event built");
    if (pEvent)
    {
        pEvent->SetError(oError);
        DeliverEvent(pEvent.get());
    }
}

void CActorGameCenter::OnServerException(::GC::Core::ServerException* pException, std::uint32_t uiToken)
{
    const auto itCall = FindPendingCall(uiToken);
    // An exception is reported only for a waiting call; one for a request without a pending call,
    // or for a call that has already ended, is dropped.
    if (itCall == m_lPendingCalls.end())
    {
        return;
    }
    GC::GameCenterError oError(GC::GameCenterError::ERROR_SERVER_EXCEPTION, pException->code(), 0, pException->label(),
                               pException->message());
    // The optional arguments are copied only when the server sent them, so the others keep the
    // values that the error was constructed with.
    if (pException->has_intarg1())
    {
        oError.intarg1 = pException->intarg1();
    }
    if (pException->has_intarg2())
    {
        oError.intarg2 = pException->intarg2();
    }
    if (pException->has_strarg1())
    {
        oError.strarg1 = pException->strarg1();
    }
    if (pException->has_strarg2())
    {
        oError.strarg2 = pException->strarg2();
    }
    // Copied first: a receiver may send requests, which the list keeps apart.
    const GameCenterCall call = *itCall;
    DeliverError(call, oError);
    m_lPendingCalls.erase(itCall);
}

// Leaves the call in the list; Update erases it once this returns.
void CActorGameCenter::OnCallTimeout(const GameCenterCall& call)
{
    DeliverError(call,
                 GC::GameCenterError(GC::GameCenterError::ERROR_CALL_TIMEOUT, 0, 0, "CALLTIMEOUT", "CALLTIMEOUT"));
}

void CActorGameCenter::OnRequestFailed(std::uint32_t uiToken)
{
    const auto itCall = FindPendingCall(uiToken);
    if (itCall == m_lPendingCalls.end())
    {
        return;
    }
    // The copy is needed because the erase destroys the element. Here the call leaves the list
    // before its error is delivered, so receivers no longer see it as pending.
    const GameCenterCall call = *itCall;
    m_lPendingCalls.erase(itCall);
    DeliverError(call, ConnectionLostError());
}

void CActorGameCenter::OnConnectionLost()
{
    // No answer can come over the lost connection: each waiting call fails
    // now, before the loss itself, so that the account reset it brings also
    // clears what the stores made of those failures.
    std::list<GameCenterCall> lFailed;
    // The swap empties the member list before any receiver runs, so a request sent during the loop
    // joins a fresh list and does not disturb the iteration. A later OnRequestFailed for one of
    // these tokens finds nothing, so the failure is not reported twice.
    lFailed.swap(m_lPendingCalls);
    for (const GameCenterCall& call : lFailed)
    {
        DeliverError(call, ConnectionLostError());
    }
    // The event's arrival in the current state queues the switch to Offline
    // (CStateGameCenter::OnMessage): queuing it here too would enter Offline twice.
    if (std::unique_ptr<GC::ServerConnectionLostEvent> pEvent(new (std::nothrow) GC::ServerConnectionLostEvent());
        pEvent)
    {
        DeliverEvent(pEvent.get());
    }
    else
    {
        // Without the event nothing else would queue the switch, and the machine would stay in its
        // Connected state.
        QueueStateChange<CStateGameCenterOffline>(this);
    }
}
} // namespace Thalk
