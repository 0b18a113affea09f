// Opens any bytes as a ".zip" or ".rar" archive of the virtual file system and
// reads a few entries out of it as data documents.
//
// The first byte chooses: even ("0") a zip archive, odd ("1") a RAR archive. The rest is
// the archive, written to a file of this process's own for the archive to load.

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Big/Rar.h"
#include "Sdk/File/Big/Zip.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
const char* const ENTRY_NAMES[] = {"Settings.xml", "Video/Video.xml", "Keys.cfg", "Config.xml", "Gui/Main.layout"};

std::string ArchivePath(bool bRar)
{
    return "/tmp/skarvel-archive-fuzz-" + std::to_string(getpid()) + (bRar ? ".rar" : ".zip");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    if (uiSize == 0)
        return 0;
    const bool bRar = (pData[0] & 1) != 0;
    const std::string strPath = ArchivePath(bRar);
    if (FILE* pFile = std::fopen(strPath.c_str(), "wb"))
    {
        std::fwrite(pData + 1, 1, uiSize - 1, pFile);
        std::fclose(pFile);
    }
    std::unique_ptr<Sdk::CBig> pBig;
    if (bRar)
        pBig = std::make_unique<Sdk::CBigRar>(nullptr);
    else
        pBig = std::make_unique<Sdk::CBigZip>(nullptr);
    if (pBig->Load(Sdk::CPath(strPath), nullptr))
    {
        for (const char* szName : ENTRY_NAMES)
        {
            const std::unique_ptr<Sdk::CFileBase> pEntry = pBig->Open(Sdk::CPath(szName));
            const Sdk::EDataTreeFormat eFormat = Sdk::CDataTreeFile::GetFormatFromPath(Sdk::CPath(szName));
            std::unique_ptr<Sdk::CDataTree> pTree(
                Sdk::CDataTreeFile::GetInstance().LoadFromFile(nullptr, pEntry.get(), eFormat, false, false));
        }
        pBig->Unload();
    }
    std::remove(strPath.c_str());
    return 0;
}
