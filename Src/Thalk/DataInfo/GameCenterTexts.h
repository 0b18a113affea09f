#pragma once

#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// Localised texts through the game; without one, the fallbacks that the
// localisation gives for a missing label.
std::string GetLocalisedText(const std::string& strLabel);
std::string GetFormattedLocalisedText(const std::string& strLabel,
                                      const CGameCenterHost::TextParameters& mapParameters);

// "GC_SERVER_EXCEPTION_" followed by the label in upper case.
std::string ServerExceptionLabel(const std::string& strLabel);

// Leading blanks, a sign, then digits up to the first other character; 0
// without digits; clamped to the 32-bit range.
std::int32_t ParseDecimalInt(const std::string& strText);

// The standard single-byte conversions.
std::string ToUpperCopy(std::string strText);
std::string ToLowerCopy(std::string strText);

// The text made safe inside a double-quoted XML attribute (and element text).
std::string EscapeXmlAttribute(const std::string& strText);
// The reverse of EscapeXmlAttribute for the five entities it writes.
std::string UnescapeXmlAttribute(const std::string& strText);

// Writes the text as one line to the game's log when there is one.
void WriteGameCenterLine(const std::string& strText);
// Writes one formatted line (at most 1023 characters) to the game's log.
void WriteGameCenterLog(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
} // namespace Thalk
