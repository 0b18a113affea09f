#include "Sdk/Common/Memory/HeapReport.h"

#include "Sdk/Common/Log.h"

namespace Sdk
{
namespace Mem
{
CReportBlock::CReportBlock(CLog* pLog, std::string strTitle, int iBeginLine, int iEndLine, const char* pszFile)
    : m_pLog(pLog), m_strTitle(std::move(strTitle)), m_iEndLine(iEndLine), m_pszFile(pszFile)
{
    if (!m_pLog)
        return;
    m_pLog->At(m_pszFile, iBeginLine);
    LogBeginBlockF(m_pLog, "%s", m_strTitle.c_str());
}

CReportBlock::~CReportBlock()
{
    if (!m_pLog)
        return;
    m_pLog->At(m_pszFile, m_iEndLine);
    LogEndBlockF(m_pLog, "%s", m_strTitle.c_str());
}
} // namespace Mem
} // namespace Sdk
