/*
 * Owns the main, copy and user databases, opens the main one and exports databases on request.
 * Create makes all the objects, opens the main file, fills it from the SQL script when it has no
 * tables, and last registers the script function. That function reaches the object through
 * file-level pointers, which is why Release drops the registration before closing anything.
 */
#include "Thalk/DB/Databases.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Sdk/Script/Script.h"

#include <lua.hpp>

namespace Thalk
{
namespace
{
// A Lua callback receives no object, so RegisterScript leaves the target here. It is not owned.
CDatabases* s_pScriptDatabases = nullptr;
Sdk::CLog* s_pScriptLog = nullptr;

// The script gets the number 1 back whether or not the dump worked; the returned 1 tells Lua how
// many results were pushed.
int DatabaseDumpScript(lua_State* pState)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    const std::string strWhat = pHost != nullptr ? pHost->GetArgString(0) : std::string();
    if (s_pScriptDatabases != nullptr)
        s_pScriptDatabases->Dump(strWhat, s_pScriptLog);
    else
        Sdk::CLog::Printf(s_pScriptLog, "Database could not be exported");
    lua_pushnumber(pState, 1);
    return 1;
}
} // namespace

CDatabases::CDatabases() = default;

CDatabases::~CDatabases()
{
    Release();
}

// The user slots must be empty, so call Release before creating again. When this returns false the
// objects still exist, and Release disposes of them.
bool CDatabases::Create(const Sdk::CPath& mainPath, Sdk::CLog* pLog, Sdk::CFileSystem* pDataFS)
{
    m_pMain = std::make_unique<CDatabaseMain>();
    m_pCopy = std::make_unique<CDatabaseCopy>();
    for (std::unique_ptr<CDatabaseUser>& pUser : m_apUser)
    {
        SDK_ASSERT_TEXT(!pUser, "!m_apUser[iUser]", "Databases are already created !");
        pUser = std::make_unique<CDatabaseUser>();
    }
    if (!m_pMain->OpenWithLog(mainPath, pLog))
        return false;
    if (!FillMain(pDataFS))
        return false;
    RegisterScript(this, pLog);
    return true;
}

// A main database without tables (the private one every run, or a new file)
// gets the game's tables from the committed script.
bool CDatabases::FillMain(Sdk::CFileSystem* pDataFS)
{
    // A database with at least one table is left untouched, and without a file system there is no
    // script to look for.
    if (m_pMain->GetTableCount() != 0 || pDataFS == nullptr)
        return true;
    const Sdk::CPath script = pDataFS->GetFullPath(Sdk::CPath(MAIN_SCRIPT));
    std::string strSQL;
    // A script that does not exist is no error and leaves the database empty; one that exists but
    // cannot be read is.
    if (!Sdk::ReadWholeFile(script, strSQL))
        return !Sdk::Exists(script);
    return m_pMain->ExecuteScript(strSQL);
}

// Can run repeatedly, as the destructor does after an explicit call, because null pointers are
// skipped.
void CDatabases::Release()
{
    // Another instance may have registered since; its registration is kept.
    if (s_pScriptDatabases == this)
        s_pScriptDatabases = nullptr;
    for (CDatabase* pDatabase : std::initializer_list<CDatabase*>{m_pMain.get(), m_pCopy.get()})
    {
        if (pDatabase != nullptr)
            pDatabase->CloseDatabase();
    }
    m_pMain.reset();
    m_pCopy.reset();
    for (std::unique_ptr<CDatabaseUser>& pUser : m_apUser)
    {
        if (pUser)
            pUser->CloseDatabase();
        pUser.reset();
    }
}

CDatabaseUser* CDatabases::GetUser(int iIndex) const
{
    if (iIndex < 0 || iIndex >= USER_DATABASE_COUNT)
    {
        SDK_ASSERT_TEXT(false, "(i>=0 && i<N)", "out of array range");
        return nullptr;
    }
    return m_apUser[static_cast<std::size_t>(iIndex)].get();
}

// Without a script host the pointers are still stored, but no function is registered.
void CDatabases::RegisterScript(CDatabases* pDatabases, Sdk::CLog* pLog)
{
    s_pScriptDatabases = pDatabases;
    s_pScriptLog = pLog;
    if (Sdk::CScript* pHost = Sdk::CScript::GetInstance())
        pHost->RegisterFunction("DBDump", &DatabaseDumpScript);
}

Sdk::CPath CDatabases::GetDumpFolder(const std::string& strName) const
{
    // With root "Root" and name "Main" the result is "Root/DB/Dumps/Main". The empty path without
    // a root is what makes Dump skip a database.
    if (m_dumpRoot.IsEmpty())
        return Sdk::CPath();
    return m_dumpRoot / Sdk::CPath(DUMP_FOLDER) / Sdk::CPath(strName);
}

// Words are found anywhere in the text, ignoring case. "main xls" exports the main database to
// Excel only, "main" alone falls back to HTML, and "main html excel" does both. A text naming
// neither database exports nothing and returns false.
bool CDatabases::Dump(const std::string& strWhat, Sdk::CLog* pLog) const
{
    const std::string strUpper = Sdk::ToUpperCopy(strWhat);
    const bool bUser = strUpper.find("USER") != std::string::npos;
    const bool bMain = strUpper.find("MAIN") != std::string::npos;
    const bool bExcel = strUpper.find("EXCEL") != std::string::npos || strUpper.find("XLS") != std::string::npos;
    const bool bHtml = strUpper.find("HTM") != std::string::npos || !bExcel;
    bool bResult = false;
    const auto dump = [&](CDatabase* pDatabase, const char* szName)
    {
        const Sdk::CPath folder = GetDumpFolder(szName);
        if (folder.IsEmpty())
            return;
        if (bHtml)
            bResult = pDatabase->Export(Sdk::DATABASE_EXPORT_HTML, folder);
        if (bExcel)
            bResult = pDatabase->Export(Sdk::DATABASE_EXPORT_EXCEL, folder);
    };
    // Of the user databases, only the first is exported.
    if (bUser && GetUser(0) != nullptr)
        dump(GetUser(0), "User");
    if (bMain && m_pMain)
        dump(m_pMain.get(), "Main");
    if (!bResult)
        Sdk::CLog::Printf(pLog, "Database could not be exported");
    return bResult;
}
} // namespace Thalk
