/*
 * Converts the session and player records between raw network bytes and usable values.
 * FillTextField and ReadTextField carry the texts in and out of fixed fields, and the getters and
 * setters are thin calls to them. FromBytes accepts a block only at the exact record size and then
 * closes each text field.
 */
#include "Thalk/Net/Command/NetGameData.h"

#include "Sdk/Common/Utf8.h"

#include <algorithm>
#include <cstring>

namespace Thalk
{
void FillTextField(char* pField, std::size_t uiFieldSize, const std::string& strText)
{
    // Clearing the whole field first both terminates the text and removes leftovers of a longer
    // one, so equal texts give equal bytes. The size must be at least 1, because one byte is kept
    // back for the zero.
    std::memset(pField, 0, uiFieldSize);
    // A name cut to its field keeps whole characters.
    const std::string strCut = Sdk::CutUtf8(strText, uiFieldSize - 1);
    std::memcpy(pField, strCut.data(), strCut.size());
}

std::string ReadTextField(const char* pField, std::size_t uiFieldSize)
{
    // The search is bounded by the field, so a text that fills it without a zero is read up to its
    // last byte.
    const char* pEnd = static_cast<const char*>(std::memchr(pField, '\0', uiFieldSize));
    return std::string(pField, pEnd != nullptr ? pEnd : pField + uiFieldSize);
}

namespace
{
template <std::size_t N> void CloseField(char (&acField)[N])
{
    acField[N - 1] = '\0';
}
} // namespace

Sdk::CIPv4Address CNetGameData::GetAddress() const
{
    return Sdk::CIPv4Address(m_abHostAddress[0], m_abHostAddress[1], m_abHostAddress[2], m_abHostAddress[3]);
}

void CNetGameData::SetAddress(const Sdk::CIPv4Address& address)
{
    for (int i = 0; i < 4; ++i)
        m_abHostAddress[i] = address.GetByte(i);
}

std::string CNetGameData::GetPartyName() const
{
    return ReadTextField(m_szPartyName, TEXT_FIELD);
}

std::string CNetGameData::GetSessionKey() const
{
    return ReadTextField(m_szSessionKey, TEXT_FIELD);
}

std::string CNetGameData::GetLevelName() const
{
    return ReadTextField(m_szLevelName, TEXT_FIELD);
}

void CNetGameData::SetPartyName(const std::string& strText)
{
    FillTextField(m_szPartyName, TEXT_FIELD, strText);
}

void CNetGameData::SetSessionKey(const std::string& strText)
{
    FillTextField(m_szSessionKey, TEXT_FIELD, strText);
}

void CNetGameData::SetLevelName(const std::string& strText)
{
    FillTextField(m_szLevelName, TEXT_FIELD, strText);
}

std::int32_t CNetGameData::GetRounds() const
{
    // A peer's text: one or two digits and nothing else, or none at all.
    const std::string strText = ReadTextField(m_szRounds, TEXT_FIELD);
    // "7" and "07" both give 7, while "100", "-1" and "5 " give 0. Two digits at most also means
    // that stoi can neither throw nor overflow.
    if (strText.empty() || strText.size() > 2 ||
        !std::all_of(strText.begin(), strText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(strText);
}

void CNetGameData::SetRounds(std::int32_t iRounds)
{
    // A count outside 1 to 99 is written as an empty field, which GetRounds reads back as 0.
    FillTextField(m_szRounds, TEXT_FIELD, iRounds > 0 && iRounds < 100 ? std::to_string(iRounds) : std::string());
}

bool CNetGameData::FromBytes(const void* pData, std::size_t uiSize, CNetGameData& out)
{
    // Tested before the copy, so a refused block leaves out as it was.
    if (pData == nullptr || uiSize != sizeof(CNetGameData))
        return false;
    std::memcpy(&out, pData, sizeof(CNetGameData));
    // Must follow the copy, which overwrites the terminators; a field sent full loses its last
    // byte.
    CloseField(out.m_szPartyName);
    CloseField(out.m_szSessionKey);
    CloseField(out.m_szLevelName);
    CloseField(out.m_szRounds);
    return true;
}

std::string CNetPlayerData::GetCharacterName() const
{
    return ReadTextField(m_szCharacterName, NAME_FIELD);
}

std::string CNetPlayerData::GetHeroReward() const
{
    return ReadTextField(m_szHeroReward, NAME_FIELD);
}

std::string CNetPlayerData::GetHeroType() const
{
    return ReadTextField(m_szHeroType, NAME_FIELD);
}

std::string CNetPlayerData::GetHeroCustom() const
{
    return ReadTextField(m_szHeroCustom, LOOK_FIELD);
}

bool CNetPlayerData::FromBytes(const void* pData, std::size_t uiSize, CNetPlayerData& out)
{
    if (pData == nullptr || uiSize != sizeof(CNetPlayerData))
        return false;
    std::memcpy(&out, pData, sizeof(CNetPlayerData));
    CloseField(out.m_szCharacterName);
    CloseField(out.m_szHeroReward);
    CloseField(out.m_szHeroType);
    CloseField(out.m_szHeroCustom);
    return true;
}
} // namespace Thalk
