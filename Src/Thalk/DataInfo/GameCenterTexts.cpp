/*
 * Supplies the game center code with localised texts, small string conversions, XML attribute
 * escaping and lines for the game's log. The text and log functions ask GetGameCenterHost() again
 * on each call and keep no state, so they also work without a host: a text falls back to its
 * marked label and a log line is dropped. The conversions and the escaping do not touch the host.
 */
#include "Thalk/DataInfo/GameCenterTexts.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

namespace Thalk
{
std::string GetLocalisedText(const std::string& strLabel)
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    return pHost ? pHost->GetText(strLabel) : "_" + strLabel;
}

std::string GetFormattedLocalisedText(const std::string& strLabel, const CGameCenterHost::TextParameters& mapParameters)
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    return pHost ? pHost->GetFormattedText(strLabel, mapParameters) : "_" + strLabel + "_ToBeFormated";
}

std::string ServerExceptionLabel(const std::string& strLabel)
{
    // "GroupIsFull" becomes "GC_SERVER_EXCEPTION_GROUPISFULL".
    return "GC_SERVER_EXCEPTION_" + ToUpperCopy(strLabel);
}

std::int32_t ParseDecimalInt(const std::string& strText)
{
    // strtoll stops at the 64-bit limits and the clamp narrows the rest: "99999999999" gives
    // 2147483647, where a bare cast would keep its low 32 bits.
    const long long llValue = std::strtoll(strText.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(llValue, INT32_MIN, INT32_MAX));
}

std::string ToUpperCopy(std::string strText)
{
    for (char& c : strText)
    {
        // std::toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return strText;
}

std::string ToLowerCopy(std::string strText)
{
    for (char& c : strText)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return strText;
}

namespace
{
struct CEntity
{
    char c;
    const char* szEntity;
};
// Both directions read this table, so an entity added here is written and read back alike.
constexpr CEntity s_aEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};
} // namespace

std::string EscapeXmlAttribute(const std::string& strText)
{
    std::string strOut;
    // Each input character is looked up once, so the "&" of an entity just written is not escaped
    // again.
    for (char c : strText)
    {
        const CEntity* pEntity = nullptr;
        for (const CEntity& entity : s_aEntities)
        {
            if (entity.c == c)
            {
                pEntity = &entity;
            }
        }
        if (pEntity)
        {
            strOut += pEntity->szEntity;
        }
        else
        {
            strOut += c;
        }
    }
    return strOut;
}

std::string UnescapeXmlAttribute(const std::string& strText)
{
    std::string strOut;
    for (std::size_t i = 0; i < strText.size();)
    {
        bool bReplaced = false;
        for (const CEntity& entity : s_aEntities)
        {
            // compare cuts the range at the end of the text, so a trailing "&am" matches nothing
            // and is copied unchanged.
            if (strText.compare(i, std::char_traits<char>::length(entity.szEntity), entity.szEntity) == 0)
            {
                strOut += entity.c;
                // Stepping over the whole entity keeps its result from being decoded twice:
                // "&amp;lt;" gives "&lt;" and not "<".
                i += std::char_traits<char>::length(entity.szEntity);
                bReplaced = true;
                break;
            }
        }
        if (!bReplaced)
        {
            strOut += strText[i++];
        }
    }
    return strOut;
}

void WriteGameCenterLine(const std::string& strText)
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    if (Sdk::CLog* pLog = pHost ? pHost->GetLog() : nullptr)
    {
        pLog->WriteLine(strText);
    }
}

void WriteGameCenterLog(const char* szFormat, ...)
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    Sdk::CLog* pLog = pHost ? pHost->GetLog() : nullptr;
    if (!pLog)
    {
        return;
    }
    va_list args;
    va_start(args, szFormat);
    char aBuffer[1024];
    vsnprintf(aBuffer, sizeof(aBuffer), szFormat, args);
    va_end(args);
    pLog->WriteLine(aBuffer);
}
} // namespace Thalk
