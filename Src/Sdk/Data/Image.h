#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CPath;

// One DevIL image. DevIL keeps one bound image for the process, so every
// operation binds its own image first; errors are kept in a process-wide text
// in the form "context (IL_ERROR_NAME)".
class CImage
{
public:
    enum EFormat : int32_t
    {
        FORMAT_NONE = 0,
        FORMAT_RGB = 1,
        FORMAT_RGBA = 2,
        FORMAT_BGR = 3,
        FORMAT_BGRA = 4,
        FORMAT_LUMINANCE = 5,
        FORMAT_LUMINANCE_ALPHA = 6,
        FORMAT_DXT1 = 7,
        FORMAT_DXT3 = 8,
        FORMAT_DXT5 = 9,
    };

    static constexpr uint32_t NO_IMAGE = 0xFFFFFFFFu;
    static constexpr uint32_t DEFAULT_JPEG_QUALITY = 99;

    CImage();
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    bool Init();
    void Release();

    // A blank image of one layer, one byte per channel.
    bool Create(uint32_t uiWidth, uint32_t uiHeight, EFormat eFormat);
    // The kit format of the image, or -1 when it has none of them.
    int32_t GetFormat() const;
    // Converts the image; the DXT formats choose the compression of DDS files.
    bool SetFormat(EFormat eFormat);
    bool SetPixels(const void* pData, int32_t iX, int32_t iY, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiDepth,
                   EFormat eFormat);
    bool SetPixels(const void* pData, EFormat eFormat);
    // The file format follows the extension; an existing file is not replaced.
    // The encoding reaches the disk whole or not at all (the kit's writer).
    bool Save(const CPath& path, EFormat eFormat, uint32_t uiJpegQuality);
    bool Save(const CPath& path);

    // Replaces the image with the one encoded in the bytes (PNG, JPEG, BMP,
    // DDS, SGI, PNM or TGA, each told by its content, so the name hint is
    // not needed); false, with the image left
    // empty, for bytes it cannot read or an image too large, which its header
    // shows before anything is decoded.
    bool Load(const void* pData, std::size_t uiSize, const std::string& strNameHint = std::string());
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // The first layer's pixels, one byte per channel in the given
    // uncompressed format, the top row first whatever the file's origin.
    bool CopyPixels(EFormat eFormat, std::vector<uint8_t>& vucPixels) const;
    // Reads an image file from the disk as the bytes above.
    bool Load(const CPath& path);
    // The mip levels after the first one that the file held.
    uint32_t GetMipmapCount() const;
    // Level 0 is the image itself, the others its smaller mip levels: RGBA,
    // top row first; false for a level the image does not have.
    bool GetPixelsRGBA(uint32_t uiLevel, uint32_t& uiWidth, uint32_t& uiHeight, std::vector<uint8_t>& vucRGBA) const;
    // Every slice of a volume image (one for a flat one): RGBA, slices from
    // the first, rows from the top.
    bool GetVolumeRGBA(uint32_t& uiWidth, uint32_t& uiHeight, uint32_t& uiDepth, std::vector<uint8_t>& vucRGBA) const;

    bool IsValid() const { return m_uiName != NO_IMAGE; }

    // Takes DevIL's pending errors; false (and the last error set) when there was one.
    static bool CheckError(const std::string& strContext);
    static const std::string& GetLastError();
    // The name of a DevIL error constant, or "Unknown IL error".
    static const char* GetErrorName(uint32_t uiCode);

private:
    bool Bind() const;
    // Checks a load just made; an image that failed is replaced by an empty one.
    bool FinishLoad(bool bLoaded, const std::string& strContext, const char* szWhyNot = "unknown format");
    bool FinishTooLarge(const std::string& strContext, uint64_t uiWidth, uint64_t uiHeight);
    bool FailLoad(const std::string& strError);
    bool LoadBytes(const void* pData, std::size_t uiSize, const std::string& strContext);
    // CopyPixels of the level bound now.
    static bool EncodeBound(const std::string& strPath, std::vector<uint8_t>& vucBytes);
    bool CopyBoundPixels(EFormat eFormat, std::vector<uint8_t>& vucPixels) const;

    uint32_t m_uiName = NO_IMAGE;
};
} // namespace Sdk
