#include "Thalk/UserData/UserFile.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/DocumentWriter.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <fstream>
#include <iterator>

namespace Thalk
{
namespace
{
// Whether the file holds exactly these bytes; a file that cannot be read
// does not.
bool HoldsBytes(const Sdk::CPath& path, const std::string& strBytes)
{
    std::ifstream file(path.ToString(), std::ios::binary);
    if (!file)
        return false;
    const std::string strOld((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return !file.bad() && strOld == strBytes;
}
} // namespace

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
    if (HoldsBytes(path, strText))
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
