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
    // Reads the pixels of the resolved file (or the stored name) once.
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
    uint32_t m_uiPixelLayout = 6;
    uint32_t m_uiUseMipmaps = 2;
    uint32_t m_uiAlphaFormat = 3;
    uint8_t m_ucIsStatic = 1;
    bool m_bLoadDirect = true;
    bool m_bPixelsLoaded = false;
    CPixels m_kPixels;
};
