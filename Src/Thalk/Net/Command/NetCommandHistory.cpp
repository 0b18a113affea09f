/*
 * Turns commands into text lines and files them per character in four tables, split by direction
 * and by BuySpell or not. Dump picks the table and FormatLine builds the text from the turn, the
 * optional character and the words that Parameters selects for the type. AddPlayer must come
 * before Dump, since lines for an id that was not added are discarded.
 */
#include "Thalk/Net/Command/NetCommandHistory.h"

#include "Sdk/Common/Format.h"

namespace Thalk
{
namespace
{
// bMade changes the text of three types: a made UseFX ends with a space, a made UseFxOnPoint omits
// the third word, and a made BuySpell has its space before the comma.
std::string Parameters(const CNetCommand& k, bool bMade)
{
    switch (k.m_iCommand)
    {
    case NETCMD_GOTOPOS:
        return Sdk::Format(" GotoPos %f,%f", k.GetFloat(0), k.GetFloat(1));
    case NETCMD_HIT:
        return Sdk::Format(" Hit %d, %d", k.GetInt(0), k.GetInt(1));
    case NETCMD_USEFX:
        return Sdk::Format(bMade ? " UseFX %d " : " UseFX %d", k.GetInt(0));
    case NETCMD_USEFX_ON_TARGET:
        // The target variants print from word 2 on; words 0 and 1 are left out.
        return Sdk::Format(" UseFxOnTarget %d %d %d", k.GetInt(2), k.GetInt(3), k.GetInt(4));
    case NETCMD_USEFX_ON_MECA:
        return Sdk::Format(" UseFxOnMeca %d %d %d", k.GetInt(0), k.GetInt(1), k.GetInt(2));
    case NETCMD_USEFX_ON_POINT:
        return bMade ? Sdk::Format(" UseFxOnPoint (x = %f, y = %f)", k.GetFloat(0), k.GetFloat(1))
                     : Sdk::Format(" UseFxOnPoint (x = %f, y = %f), %d", k.GetFloat(0), k.GetFloat(1), k.GetInt(2));
    case NETCMD_USEITEM:
        return Sdk::Format(" UseItem %d", k.GetInt(0));
    case NETCMD_USEITEM_ON_TARGET:
        return Sdk::Format(" UseItemOnTarget %d, %d, %d", k.GetInt(2), k.GetInt(3), k.GetInt(4));
    case NETCMD_USEITEM_ON_POINT:
        return Sdk::Format(" UseItemOnPoint %f, %f", k.GetFloat(0), k.GetFloat(1));
    case NETCMD_USEMECA:
        return Sdk::Format(" UseMeca %d", k.GetInt(0));
    case NETCMD_STARTREST:
        return " StartRest";
    case NETCMD_THROW:
        return Sdk::Format(" Throw : (x = %f; y = %f)", k.GetFloat(0), k.GetFloat(1));
    case NETCMD_THROW_ON_TARGET:
        return Sdk::Format(" ThrowOnTarget %d, %d", k.GetInt(2), k.GetInt(3));
    case NETCMD_TARGET_THROWABLE_ACTOR:
        return " TargetThrowableActor";
    case NETCMD_STOP:
        return " Stop";
    case NETCMD_BUYSPELL:
        return Sdk::Format(bMade ? " BuySpell %d ,%d" : " BuySpell %d,%d", k.GetInt(0), k.GetInt(1));
    case NETCMD_NETSETTINGS:
        return " NetSettings";
    default:
        return " Default : no action";
    }
}

// GetLines returns a reference, so a missing id needs an empty list that outlives the call.
const std::vector<std::string>& NoLines()
{
    static const std::vector<std::string> s_vstrNone;
    return s_vstrNone;
}
} // namespace

void CNetCommandHistories::AddPlayer(std::int32_t iId)
{
    // Indexing creates an empty list where there is none and leaves an existing one alone, so
    // adding an id twice loses no lines.
    for (auto& kTable : m_akTables)
        kTable[iId];
}

void CNetCommandHistories::Clear()
{
    for (auto& kTable : m_akTables)
        kTable.clear();
}

std::string CNetCommandHistories::FormatLine(const CNetCommand& kCommand, bool bMade, std::uint32_t uiTurn,
                                             const CCharacterInfo* pCharacter)
{
    std::string strLine = Sdk::Format("Turn(%u) : ", uiTurn);
    // The name brings its own spaces and Parameters starts with one: turn 5, a character named
    // Hero and a stop give "Turn(5) :  Hero  Stop".
    if (pCharacter)
        strLine += " " + pCharacter->m_strName + (pCharacter->m_bNoLife ? " NOLIFE" : "") + " ";
    return strLine + Parameters(kCommand, bMade);
}

void CNetCommandHistories::Dump(const CNetCommand& kCommand, bool bMade, std::uint32_t uiTurn,
                                const CCharacterInfo* pCharacter)
{
    const std::int32_t iType = kCommand.m_iCommand;
    if (iType == NETCMD_RANDSYNC || iType == NETCMD_DESTROY_PLAYER || iType == NETCMD_HOST_FORWARD_MODE)
        return;
    const bool bBuySpell = iType == NETCMD_BUYSPELL;
    const ETable eTable = bMade ? (bBuySpell ? MADE_BUYSPELL : MADE) : (bBuySpell ? RECEIVED_BUYSPELL : RECEIVED);
    // The entry is looked up in the general table of the direction, as the
    // players are added to all four at once.
    auto& kGeneral = m_akTables[bMade ? MADE : RECEIVED];
    // Looked up with find, as indexing would add the unknown id.
    if (kGeneral.find(kCommand.m_idActor) == kGeneral.end())
        return;
    m_akTables[eTable][kCommand.m_idActor].push_back(FormatLine(kCommand, bMade, uiTurn, pCharacter));
}

const std::vector<std::string>& CNetCommandHistories::GetLines(ETable eTable, std::int32_t iId) const
{
    const auto it = m_akTables[eTable].find(iId);
    return it == m_akTables[eTable].end() ? NoLines() : it->second;
}
} // namespace Thalk
