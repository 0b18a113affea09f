#pragma once

#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Common/ClassDesc.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingDialect.pb.h"
#include "PlayersGroupManagementDialect.pb.h"

#include <cstdint>
#include <new>
#include <string>

namespace Thalk
{
namespace GC
{
// Why an event carries no answer. Receivers treat any kind but ERROR_NONE as a
// failed request and read the payload only when there is none.
struct GameCenterError
{
    enum EKind : std::int32_t
    {
        ERROR_NONE = 0,
        ERROR_SERVER_EXCEPTION = 2,
        ERROR_CALL_TIMEOUT = 3,
    };

    GameCenterError() = default;
    GameCenterError(std::int32_t iKind, std::uint32_t uiCode, std::int32_t iReserved, std::string strLabel,
                    std::string strMessage)
        : kind(iKind), code(uiCode), reserved(iReserved), label(std::move(strLabel)), message(std::move(strMessage))
    {
    }

    std::int32_t kind = ERROR_NONE;
    std::uint32_t code = 0;
    std::int32_t reserved = 0;
    std::string label;
    std::string message;
    std::int32_t intarg1 = 0;
    std::int32_t intarg2 = 0;
    std::string strarg1;
    std::string strarg2;
};

// One answer of the game center, delivered synchronously to the game-center
// actor's machine and then to the GUI actor's, and deleted right after.
// Receivers borrow it for one OnMessage call and copy what they keep. The
// events form a type tree of their own: an event is never a kind of
// Sdk::CStateMsg in the kit's type tests.
class CGameCenterEvent : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CGameCenterEvent)

public:
    CGameCenterEvent() = default;
    ~CGameCenterEvent() override = default;

    virtual void Dump() {}

    const GameCenterError& GetError() const { return m_oError; }
    void SetError(const GameCenterError& oError) { m_oError = oError; }
    bool HasError() const { return m_oError.kind != GameCenterError::ERROR_NONE; }

private:
    GameCenterError m_oError;
};

// The connection to the game center was lost; no payload.
class ServerConnectionLostEvent : public CGameCenterEvent
{
    SDK_CLASS_DESC(ServerConnectionLostEvent, CGameCenterEvent)
};

// The event classes with a payload: a full copy of one message.
#define GC_DECLARE_EVENT(Event, Package, Message)                                                                      \
    class Event : public CGameCenterEvent                                                                              \
    {                                                                                                                  \
        SDK_CLASS_DESC(Event, CGameCenterEvent)                                                                        \
                                                                                                                       \
    public:                                                                                                            \
        using Payload = Package::Message;                                                                              \
        Payload& GetData() { return m_oData; }                                                                         \
        const Payload& GetData() const { return m_oData; }                                                             \
                                                                                                                       \
    private:                                                                                                           \
        Payload m_oData;                                                                                               \
    };
#define GC_RESPONSE(Event, Package, Request, Response) GC_DECLARE_EVENT(Event, Package, Response)
#define GC_NOTIFICATION(Event, Package, Notification) GC_DECLARE_EVENT(Event, Package, Notification)
#include "Thalk/Game/Actors/GameCenter/GameCenterEventTable.h"
#undef GC_RESPONSE
#undef GC_NOTIFICATION
#undef GC_DECLARE_EVENT

// Builds a default event of one class for the error paths; null when out of memory.
using FEventBuilder = CGameCenterEvent* (*)();
template <class TEvent> CGameCenterEvent* Build()
{
    return new (std::nothrow) TEvent();
}
} // namespace GC

// User-status text to 0 "Online", 1 "Playing", 2 "GameSearch", 3 "Offline",
// 4 "Unknown" (also for a null or unknown text), compared without case.
int ParseUserStatus(const char* szStatus);

enum EUserStatus
{
    USER_STATUS_ONLINE = 0,
    USER_STATUS_PLAYING = 1,
    USER_STATUS_GAME_SEARCH = 2,
    USER_STATUS_OFFLINE = 3,
    USER_STATUS_UNKNOWN = 4,
};
} // namespace Thalk
