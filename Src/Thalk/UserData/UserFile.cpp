#include "Thalk/UserData/UserFile.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/DocumentWriter.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <fstream>

namespace Thalk
{
// Whether the file holds exactly these bytes; a file that cannot be read
// does not. At most one byte more than the new text is read: a link to a
// device that never ends (/dev/zero) must not fill the memory.
bool HoldsUserDocument(const Sdk::CPath& path, const std::string& strBytes)
{
    std::ifstream file(path.ToString(), std::ios::binary);
    if (!file)
        return false;
    std::string strOld(strBytes.size() + 1, '\0');
    file.read(strOld.data(), static_cast<std::streamsize>(strOld.size()));
    if (file.bad())
        return false;
    strOld.resize(static_cast<std::size_t>(file.gcount()));
    return strOld == strBytes;
}

bool SaveUserDocument(const Sdk::CDataTree& tree, const std::string& strRoot, const Sdk::CPath& path, bool* pbWritten)
{
    if (pbWritten != nullptr)
        *pbWritten = false;
    std::string strText;
    if (!Sdk::WriteDataTreeText(&tree, strRoot, &strText, Sdk::FORMAT_XML, false))
    {
        SDK_WARNING("Could not save configuration file : %s", path.ToString().c_str());
        return false;
    }
    if (HoldsUserDocument(path, strText))
        return true;
    if (!Sdk::SaveWholeFile(path, strText.data(), strText.size()))
    {
        SDK_WARNING("Could not save configuration file : %s", path.ToString().c_str());
        return false;
    }
    if (pbWritten != nullptr)
        *pbWritten = true;
    return true;
}
} // namespace Thalk
