#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/File/Path.h"

#include <string>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Gfx
{
// Writes the frame being drawn to a numbered image file in its folder. One
// numbering serves every format: a number is used only when no image of any
// format carries it, so no file is ever overwritten.
class CScreenshotManager
{
    SDK_CLASS_DESC_ROOT(CScreenshotManager)

public:
    static constexpr int FORMAT_COUNT = 5;
    static constexpr int MAX_NUMBER = 1000;

    CScreenshotManager() = default;
    virtual ~CScreenshotManager() = default;
    // The folder is the file system's full path of the setting "Path" (".").
    virtual bool Init(const Sdk::CDataTree* pSettings, const Sdk::CFileSystem* pFileSystem);
    virtual void Release() {}
    virtual void SetFolder(const Sdk::CPath& path) { m_Folder = path; }
    // Formats 0 to 4: png, tga, bmp, jpg, dds. Another index is reported and
    // replaced by png (0).
    virtual void TakeScreenshot(int& iFormat, const std::string& strBaseName);
    virtual void TakeScreenshot(int& iFormat) { TakeScreenshot(iFormat, "Screenshot"); }

    const Sdk::CPath& GetFolder() const { return m_Folder; }
    // "<base>_%03d.<ext>" with the first number no format uses yet; false
    // when the folder cannot be made or every number is taken.
    bool GetNextFileName(int iFormat, const std::string& strBaseName, Sdk::CPath& path) const;
    static const char* GetExtension(int iFormat);

private:
    Sdk::CPath m_Folder;
};
} // namespace Gfx
