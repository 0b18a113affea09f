#pragma once

#include "Platform/Gamebryo/NiObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class NiTexture : public NiObjectNET
{
    NiDeclareRTTI;
};

NiSmartPointer(NiSourceTexture);
NiSmartPointer(NiPixelData);

// The palette of palettised pixel data. No palette block type is read, so a
// file's palette reference must be empty.
class NiPalette : public NiObject
{
    NiDeclareRTTI;
};
NiSmartPointer(NiPalette);

// Pixels embedded in a model: the pixel format, the levels (width, height and
// offset into the bytes) and the bytes of every level. Shared between clones.
class NiPixelData : public NiObject
{
    NiDeclareRTTI;

public:
    enum Format : uint32_t
    {
        FORMAT_RGB = 0,
        FORMAT_RGBA = 1,
    };
    struct CMipmap
    {
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        uint32_t m_uiOffset = 0;
    };

    bool IsSharedOnClone() const override { return true; }
    uint32_t GetPixelFormat() const { return m_uiPixelFormat; }
    uint32_t GetBytesPerPixel() const { return m_uiBytesPerPixel; }
    const std::vector<CMipmap>& GetMipmaps() const { return m_vMipmaps; }
    const std::vector<uint8_t>& GetPixels() const { return m_vucPixels; }
    // The top level as RGBA bytes; false for formats other than RGB and RGBA
    // or for a level that does not fit in the bytes.
    bool GetTopLevelRGBA(uint32_t& uiWidth, uint32_t& uiHeight, std::vector<uint8_t>& vucRGBA) const;

    void Stream(NiArchive& kArchive) override;

private:
    uint32_t m_uiPixelFormat = FORMAT_RGBA;
    uint32_t m_auiMasks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    uint32_t m_uiBitsPerPixel = 32;
    uint8_t m_aucFastCompare[8] = {129, 8, 130, 32, 0, 65, 12, 0};
    uint32_t m_uiTiling = 0;
    NiPalettePtr m_spPalette;
    uint32_t m_uiBytesPerPixel = 4;
    std::vector<CMipmap> m_vMipmaps;
    std::vector<uint8_t> m_vucPixels;
};

// A texture read from an image file. The stream resolves the file name as
// stored in the model through its search path; the pixels are read by the
// loader the application installs (the kit's image services).
class NiSourceTexture : public NiTexture
{
    NiDeclareRTTI;

public:
    enum Compression : uint32_t
    {
        COMPRESSION_NONE = 0,
        COMPRESSION_DXT1 = 1,
        COMPRESSION_DXT3 = 3,
        COMPRESSION_DXT5 = 5
    };
    // Bytes of the blocks of one level in a compressed kind; 0 for none.
    static uint64_t GetCompressedSize(uint32_t uiCompression, uint32_t uiWidth, uint32_t uiHeight);

    struct CPixels
    {
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        std::vector<uint8_t> m_vucRGBA;
        // The top level's blocks as a DXT file holds them, for devices that
        // take compressed textures; m_vucRGBA holds the decoded pixels all
        // the same, for those that do not.
        uint32_t m_uiCompression = COMPRESSION_NONE;
        std::vector<uint8_t> m_vucBlocks;
    };
    using PixelLoader = std::function<bool(const std::string& strFile, CPixels& kPixels)>;

    // Shared by a model and its clones, as the engine does.
    bool IsSharedOnClone() const override { return true; }

    static NiSourceTexture* Create(const std::string& strFile);
    const std::string& GetFilename() const { return m_strFilename; }
    void SetFilename(const std::string& str) { m_strFilename = str; }
    // The file actually found for the stored name; empty when none was.
    const std::string& GetPlatformFilename() const { return m_strPlatformFilename; }
    void SetPlatformFilename(const std::string& str) { m_strPlatformFilename = str; }
    bool GetLoadDirectToRendererHint() const { return m_bLoadDirect; }
    void SetLoadDirectToRendererHint(bool b) { m_bLoadDirect = b; }

    static void SetPixelLoader(PixelLoader kLoader);
    // The embedded pixels of an internal texture, or null.
    NiPixelData* GetPixelData() const { return m_spPixelData; }
    // Reads the pixels once: the embedded ones, or those of the resolved file
    // (or the stored name).
    bool LoadPixels();
    const CPixels* GetPixels() const { return m_bPixelsLoaded ? &m_kPixels : nullptr; }
    // Pixels made in memory, read from no file.
    void SetPixels(CPixels kPixels)
    {
        m_kPixels = std::move(kPixels);
        m_bPixelsLoaded = true;
    }

    void Stream(NiArchive& kArchive) override;

private:
    std::string m_strFilename;
    std::string m_strPlatformFilename;
    uint8_t m_ucUseExternal = 1;
    // The reference the format gives external textures, kept as read.
    NiObjectPtr m_spExternalLink;
    NiPixelDataPtr m_spPixelData;
    uint32_t m_uiPixelLayout = 6;
    uint32_t m_uiUseMipmaps = 2;
    uint32_t m_uiAlphaFormat = 3;
    uint8_t m_ucIsStatic = 1;
    bool m_bLoadDirect = true;
    bool m_bPixelsLoaded = false;
    CPixels m_kPixels;
};
