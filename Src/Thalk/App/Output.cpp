#include "Thalk/App/Output.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/System.h"
#include "Thalk/App/Game.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiMessageBox.h"

#include <cstdio>

namespace Thalk
{
namespace
{
struct CBoxPrefix
{
    int m_iLevel;
    const char* m_szPrefix;
};

// Gravest first: a level takes the first band it reaches.
constexpr CBoxPrefix BOX_PREFIXES[] = {
    {Sdk::OUTPUT_ERROR, "ERROR : "},
    {Sdk::OUTPUT_ASSERT, "ASSERTION : "},
    {Sdk::OUTPUT_WARNING, "WARNING : "},
    {Sdk::OUTPUT_MESSAGE, "MESSAGE : "},
};

bool IsError(int iLevel)
{
    return iLevel >= Sdk::OUTPUT_ERROR;
}

// The error box's words in the player's language, in English before the
// texts are loaded or where they lack the label.
std::string BoxText(const char* szLabel, const char* szEnglish)
{
    const std::string strText = GuiData::ToStdString(GuiData::GetLocalizedText(szLabel));
    return strText.empty() || strText[0] == '_' ? szEnglish : strText;
}
} // namespace

COutput::COutput() = default;

COutput::~COutput()
{
    CloseMessageBox();
}

void COutput::Write(const std::string& strText)
{
    m_strText = strText;
    Sdk::CAppOutput::Write(strText);
}

// Without a log (before the logs start, after they close) the user still
// sees an error: it goes to the standard error stream.
void COutput::Output(const std::string& strLine)
{
    if (GetLog() != nullptr)
        Sdk::CAppOutput::Output(strLine);
    else if (IsError(GetLevel()))
        std::fprintf(stderr, "%s\n", strLine.c_str());
    if (IsError(GetLevel()) && m_bMessageBoxes && !m_bOpeningBox)
        OpenMessageBox(MessageBoxText(m_strText));
}

void COutput::OpenMessageBox(const std::string& strText)
{
    m_bOpeningBox = true;
    // The previous box goes without its fade: the new one takes the same windows.
    if (m_pBox)
        m_pBox->Release();
    m_pBox = std::make_unique<CGuiMessageBoxYesNo>();
    m_pBox->SetAnswers(CGuiMessageBoxYesNo::Answer::Bind<&COutput::OnBoxYes>(this),
                       CGuiMessageBoxYesNo::Answer::Bind<&COutput::OnBoxNo>(this));
    m_pBox->Load();
    m_pBox->Show(strText);
    m_strMessageBox = strText;
    m_bOpeningBox = false;
}

void COutput::CloseMessageBox()
{
    if (m_pBox)
    {
        m_pBox->Hide();
        m_pBox->Release();
        m_pBox.reset();
    }
    m_strMessageBox.clear();
}

void COutput::End()
{
    if (IsError(GetLevel()) && !m_bMessageBoxes)
        RequestExit();
}

std::string COutput::MessageBoxText(const std::string& strText)
{
    if (IsError(GetLevel()))
        return BoxText("MSGBOX_ERROR_PREFIX", "ERROR : ") + strText + "\n" +
               BoxText("MSGBOX_EXIT_QUESTION", "Do you want to exit ?");
    for (const CBoxPrefix& prefix : BOX_PREFIXES)
    {
        if (GetLevel() >= prefix.m_iLevel)
            return prefix.m_szPrefix + strText;
    }
    return strText;
}

// The player chose to leave: a quit like any other, not a failed run.
bool COutput::OnMessageBoxYes()
{
    if (!m_bMessageBoxes)
        return true;
    if (CGame* pGame = GetGame())
        pGame->RequestExit();
    else
        Sdk::ExitThroughSystem();
    return true;
}

bool COutput::OnMessageBoxNo()
{
    return true;
}

void COutput::RequestExit()
{
    if (CGame* pGame = GetGame())
        pGame->RequestExitOnError();
    else
        Sdk::ExitThroughSystem();
}
} // namespace Thalk
