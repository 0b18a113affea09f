/*
 * Keeps one process-wide pointer to the running game's host and routes the turn log and the
 * synchronised draws through it. With no host set, log lines are dropped and a draw returns its
 * minimum.
 */
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Gui/GuiChat.h"

#include <cstdarg>

namespace Thalk
{
namespace
{
// Not owned: it is only stored and never deleted here, so it must be reset before the host is
// destroyed.
CGameActorsHost* s_pHost = nullptr;
}

// Defined out of line because a unique_ptr's destructor needs the complete CGuiChatHost, which the
// header only forward-declares.
std::unique_ptr<CGuiChatHost> CGameActorsHost::MakeMatchChatHost(std::function<void(const std::string&)>, bool)
{
    return nullptr;
}

CGameActorsHost* GetGameActorsHost()
{
    return s_pHost;
}

void SetGameActorsHost(CGameActorsHost* pHost)
{
    s_pHost = pHost;
}

void AppendTurnLog(const std::string& strText)
{
    if (s_pHost)
        s_pHost->AppendTurnLog(strText);
}

bool IsTurnLogWanted()
{
    return s_pHost && s_pHost->IsTurnLogWanted();
}

void AppendTurnLogF(const char* szFormat, ...)
{
    if (!IsTurnLogWanted())
        return;
    std::string strLine;
    va_list args;
    va_start(args, szFormat);
    Sdk::FormatV(&strLine, szFormat, args);
    va_end(args);
    // IsTurnLogWanted has already ruled out a null host.
    s_pHost->AppendTurnLog(strLine);
}

float GetRandSync(const char* szCaller, float fMin, float fMax)
{
    // Drawn whether or not the log is wanted, so logging cannot shift the generator's sequence.
    Sdk::CRandomMT* pRandom = s_pHost ? s_pHost->GetSyncRandom() : nullptr;
    const float fValue = pRandom ? pRandom->RandomFloat(fMin, fMax) : fMin;
    AppendTurnLogF("GetRandSync (%s) - Min : %3.6f Max : %3.6f - Value :%3.6f", szCaller, static_cast<double>(fMin),
                   static_cast<double>(fMax), static_cast<double>(fValue));
    return fValue;
}

int GetRandSyncInt(const char* szCaller, int iMin, int iMax)
{
    Sdk::CRandomMT* pRandom = s_pHost ? s_pHost->GetSyncRandom() : nullptr;
    const int iValue = pRandom ? pRandom->RandomInt(iMin, iMax) : iMin;
    AppendTurnLogF("GetRandSync (%s) - Min : %d Max : %d - Value :%d", szCaller, iMin, iMax, iValue);
    return iValue;
}
} // namespace Thalk
