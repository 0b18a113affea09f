/*
 * Reduces a game log to its bare message texts, so that tests can compare them without the tree
 * drawing in front.
 */
#include "GameTestSupport.h"

#include <sstream>

namespace GameTest
{
std::vector<std::string> CWorkFolder::LogLines(const std::string& strName) const
{
    std::vector<std::string> vstrLines;
    std::istringstream stream(ReadLog(strName));
    std::string strLine;
    while (std::getline(stream, strLine))
    {
        const std::size_t uiStart = strLine.find_first_not_of(" |");
        if (uiStart == std::string::npos)
            continue;
        std::string strText = strLine.substr(uiStart);
        // Searching from position 0 matches a prefix only: "| +- Init" becomes "Init", while a "+-
        // " further along stays.
        if (strText.rfind("+- ", 0) == 0)
            strText.erase(0, 3);
        vstrLines.push_back(strText);
    }
    return vstrLines;
}
} // namespace GameTest
