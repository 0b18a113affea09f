/*
 * Checks a base address, appends a fixed path and a percent-encoded query, and hands the result to
 * a browser launcher. The build functions return an empty string for a base that IsAcceptedBase
 * refuses, and that empty string is the only sign of refusal passed on. Open, OpenShop and OpenUrl
 * all end in Launch, which turns an empty address into a warning and false. No state is kept
 * between calls.
 */
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"

#include "Platform/Win32/Process.h"
#include "Sdk/Common/Output.h"

#include <cctype>

namespace Thalk
{
namespace WebPages
{
namespace
{
constexpr const char HTTPS[] = "https://";
// sizeof counts the terminating zero, so one is taken off, which leaves 8 characters.
constexpr std::size_t HTTPS_LENGTH = sizeof(HTTPS) - 1;

bool IsUnreserved(unsigned char c)
{
    // isalnum is undefined for negative values other than EOF, so callers cast each char to
    // unsigned char first.
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}
} // namespace

const char* GetRedirectValue(EPage ePage)
{
    switch (ePage)
    {
    case EPage::Website:
        return "website";
    case EPage::ChangePassword:
        return "changepwd";
    case EPage::Subscribe:
        return "subscribe";
    case EPage::Shop:
        return "shop";
    case EPage::Forum:
        return "forum";
    }
    return "website";
}

std::string PercentEncode(const std::string& strText)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string strEncoded;
    for (const char c : strText)
    {
        const auto uc = static_cast<unsigned char>(c);
        if (IsUnreserved(uc))
        {
            strEncoded += c;
        }
        else
        {
            strEncoded += '%';
            // The unsigned byte keeps both indexes within 0 to 15, even above 0x7F. A slash, 0x2F,
            // gives HEX[2] and HEX[15], so "%2F".
            strEncoded += HEX[uc >> 4];
            strEncoded += HEX[uc & 0x0F];
        }
    }
    return strEncoded;
}

bool IsAcceptedBase(const std::string& strBase)
{
    // The comparison is case-sensitive, and a text shorter than the prefix simply compares
    // unequal.
    if (strBase.compare(0, HTTPS_LENGTH, HTTPS) != 0)
    {
        return false;
    }
    const std::string strRest = strBase.substr(HTTPS_LENGTH);
    const std::size_t uiHostEnd = strRest.find('/');
    const std::string strHost = strRest.substr(0, uiHostEnd);
    if (strHost.empty() || strHost[0] == ':' || strHost[0] == '.')
    {
        return false;
    }
    for (const char c : strRest)
    {
        const auto uc = static_cast<unsigned char>(c);
        // This also refuses '@', '?', '#', '%' and spaces, so BuildUrl can append its own "?" as
        // the first one in the address.
        if (!IsUnreserved(uc) && c != ':' && c != '/')
        {
            return false;
        }
    }
    return true;
}

std::string BuildUrl(const std::string& strBase, EPage ePage)
{
    if (!IsAcceptedBase(strBase))
    {
        return std::string();
    }
    std::string strUrl = strBase;
    // back() needs a non-empty string, which the accepted prefix guarantees.
    if (strUrl.back() != '/')
    {
        strUrl += '/';
    }
    return strUrl + REDIRECT_PATH + "?" + PercentEncode("redirect") + "=" + PercentEncode(GetRedirectValue(ePage));
}

namespace
{
bool Launch(const std::string& strUrl, const std::string& strBase, const Launcher& launcher)
{
    if (strUrl.empty())
    {
        // The base serves only to choose the warning.
        if (strBase.empty())
        {
            SDK_WARNING("No web page address in the settings: nothing opened");
        }
        else
        {
            SDK_WARNING("The web page address of the settings is not an https address: nothing opened");
        }
        return false;
    }
    const std::vector<std::string> vArguments = {"xdg-open", strUrl};
    // A default-constructed launcher tests false, which selects the platform's own start function.
    const bool bStarted = launcher ? launcher(vArguments) : Platform::Win32::StartProgram(vArguments);
    if (!bStarted)
    {
        SDK_WARNING("Could not start the browser for %s", strUrl.c_str());
    }
    return bStarted;
}
} // namespace

bool Open(const std::string& strBase, EPage ePage, const Launcher& launcher)
{
    return Launch(BuildUrl(strBase, ePage), strBase, launcher);
}

std::string BuildShopUrl(const std::string& strBase, const std::string& strLanguage, const std::string& strSearch)
{
    std::string strUrl = BuildUrl(strBase, EPage::Shop);
    if (strUrl.empty())
    {
        return strUrl;
    }
    // The address already carries "?redirect=shop", so further values join with "&".
    strUrl += "&Langue=" + PercentEncode(strLanguage == "Fra" ? "fr_FR" : "en_GB");
    if (!strSearch.empty())
    {
        strUrl += "&search=" + PercentEncode(strSearch);
    }
    return strUrl;
}

bool OpenShop(const std::string& strBase, const std::string& strLanguage, const std::string& strSearch,
              const Launcher& launcher)
{
    return Launch(BuildShopUrl(strBase, strLanguage, strSearch), strBase, launcher);
}

std::string BuildSupportUrl(const std::string& strBase)
{
    if (!IsAcceptedBase(strBase))
    {
        return std::string();
    }
    return strBase + (strBase.back() != '/' ? "/" : "") + SUPPORT_PATH + "?" + PercentEncode("rub") + "=" +
           PercentEncode("support");
}

bool OpenUrl(const std::string& strUrl, const Launcher& launcher)
{
    return Launch(strUrl, std::string(), launcher);
}
} // namespace WebPages
} // namespace Thalk
