#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Thalk
{
// The pages of the game's web redirect service that the start menus open in
// the player's browser: the settings give only the service's https address;
// the path and the query are the game's own, percent-encoded. The browser is
// started through an argument vector, never a shell.
namespace WebPages
{
constexpr const char* REDIRECT_PATH = "sk_redirect.php";
// The setting under the game's "Gui" section that holds the service's address.
constexpr const char* BASE_SETTING = "WebPageBase";

enum class EPage
{
    Website,
    ChangePassword,
    Subscribe,
    Shop,
    Forum,
};

// The query value of a page: "website", "changepwd", "subscribe", "shop", "forum".
const char* GetRedirectValue(EPage ePage);

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(const std::string& strText);

// Whether an address from the settings may start a page: "https://", a host
// and an optional path of letters, digits and "-._~:/" only, so that nothing
// in it can end the address, start a query or user part, or reach a shell.
bool IsAcceptedBase(const std::string& strBase);

// The page's address on the base; empty when the base is refused.
std::string BuildUrl(const std::string& strBase, EPage ePage);

// Starts a program with its arguments; true when it started.
using Launcher = std::function<bool(const std::vector<std::string>&)>;

// Opens the page with "xdg-open" through the launcher (the system's by
// default); false, with a warning, for a refused base or a failed start.
bool Open(const std::string& strBase, EPage ePage, const Launcher& launcher = Launcher());

// The shop's page on the base: "redirect=shop", "Langue" ("fr_FR" for the
// language "Fra", else "en_GB") and, when not empty, "search", every value
// percent-encoded; empty when the base is refused.
std::string BuildShopUrl(const std::string& strBase, const std::string& strLanguage, const std::string& strSearch);
// Opens the shop's page as Open opens the others.
bool OpenShop(const std::string& strBase, const std::string& strLanguage, const std::string& strSearch,
              const Launcher& launcher = Launcher());

// The product site's support page ("index.php?rub=support") on its own base,
// the setting SUPPORT_SETTING; empty when the base is refused.
constexpr const char* SUPPORT_SETTING = "SupportPageBase";
constexpr const char* SUPPORT_PATH = "index.php";
std::string BuildSupportUrl(const std::string& strBase);
// Opens an address BuildUrl, BuildShopUrl or BuildSupportUrl made (nothing,
// with a warning, for an empty one) as Open opens the others.
bool OpenUrl(const std::string& strUrl, const Launcher& launcher = Launcher());
} // namespace WebPages
} // namespace Thalk
