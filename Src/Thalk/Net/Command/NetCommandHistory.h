#pragma once

#include "Thalk/Net/Command/NetCommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Thalk
{
// The per-player command histories that the desynchronisation diagnostics
// write out: commands made and received, BuySpell apart, keyed by the
// issuing character's id. Only ids added with AddPlayer get lines.
class CNetCommandHistories
{
public:
    enum ETable
    {
        MADE = 0,
        MADE_BUYSPELL = 1,
        RECEIVED = 2,
        RECEIVED_BUYSPELL = 3,
    };

    // The issuing character as the line names it; null when it does not exist.
    struct CCharacterInfo
    {
        std::string m_strName;
        bool m_bNoLife = false;
    };

    void AddPlayer(std::int32_t iId);
    void Clear();
    // Adds the command's line (types 1, 21 and 22 write none).
    void Dump(const CNetCommand& kCommand, bool bMade, std::uint32_t uiTurn, const CCharacterInfo* pCharacter);
    // The lines of one table for one id; empty when the id has no entry.
    const std::vector<std::string>& GetLines(ETable eTable, std::int32_t iId) const;

    static std::string FormatLine(const CNetCommand& kCommand, bool bMade, std::uint32_t uiTurn,
                                  const CCharacterInfo* pCharacter);

private:
    std::map<std::int32_t, std::vector<std::string>> m_akTables[4];
};
} // namespace Thalk
