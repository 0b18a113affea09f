/*
 * Wraps DevIL so that each object owns one image name and binds it before using DevIL's shared
 * state. Loading passes the bytes through the header check, the size bound and ilLoadL, after
 * which FinishLoad judges the result; a load failing on the way leaves a new, empty image. Saving
 * converts the image, encodes it into a temporary file and hands the bytes read back to the kit's
 * file writer. The bound image and the error text belong to the whole process, so calls from
 * several threads would disturb one another.
 */
#include "Sdk/Data/Image.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/ImageHeader.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <IL/il.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Sdk
{
namespace
{
// EFormat values index these rows, so the row order has to follow the enum: FORMAT_BGRA is 4, and
// row 4 holds IL_BGRA with 4 bytes.
struct CFormatRow
{
    ILenum eDevilFormat;
    ILubyte ucBytesPerPixel;
};

// Kit format index -> DevIL format. DevIL has no bytes-per-pixel for the
// compressed formats: they only choose how DDS files are written.
const CFormatRow FORMATS[] = {
    {0, 0},       {IL_RGB, 3},  {IL_RGBA, 4}, {IL_BGR, 3}, {IL_BGRA, 4}, {IL_LUMINANCE, 1}, {IL_LUMINANCE_ALPHA, 2},
    {IL_DXT1, 0}, {IL_DXT3, 0}, {IL_DXT5, 0},
};
constexpr int32_t NB_FORMATS = static_cast<int32_t>(sizeof(FORMATS) / sizeof(FORMATS[0]));

// EFormat is an int32_t underneath and can carry a number outside the table, so this check comes
// before FORMATS is indexed with one.
bool IsKnownFormat(int32_t iFormat)
{
    return iFormat >= 0 && iFormat < NB_FORMATS;
}

bool IsCompressedFormat(int32_t iFormat)
{
    return iFormat >= CImage::FORMAT_DXT1 && iFormat <= CImage::FORMAT_DXT5;
}

struct CErrorName
{
    ILenum eCode;
    const char* pszName;
};

// Read and write errors share one code; the later row names it.
const CErrorName ERROR_NAMES[] = {
    {IL_NO_ERROR, "IL_NO_ERROR"},
    {IL_INVALID_ENUM, "IL_INVALID_ENUM"},
    {IL_OUT_OF_MEMORY, "IL_OUT_OF_MEMORY"},
    {IL_FORMAT_NOT_SUPPORTED, "IL_FORMAT_NOT_SUPPORTED"},
    {IL_INTERNAL_ERROR, "IL_INTERNAL_ERROR"},
    {IL_INVALID_VALUE, "IL_INVALID_VALUE"},
    {IL_ILLEGAL_OPERATION, "IL_ILLEGAL_OPERATION"},
    {IL_ILLEGAL_FILE_VALUE, "IL_ILLEGAL_FILE_VALUE"},
    {IL_INVALID_FILE_HEADER, "IL_INVALID_FILE_HEADER"},
    {IL_INVALID_PARAM, "IL_INVALID_PARAM"},
    {IL_COULD_NOT_OPEN_FILE, "IL_COULD_NOT_OPEN_FILE"},
    {IL_INVALID_EXTENSION, "IL_INVALID_EXTENSION"},
    {IL_FILE_ALREADY_EXISTS, "IL_FILE_ALREADY_EXISTS"},
    {IL_OUT_FORMAT_SAME, "IL_OUT_FORMAT_SAME"},
    {IL_STACK_OVERFLOW, "IL_STACK_OVERFLOW"},
    {IL_STACK_UNDERFLOW, "IL_STACK_UNDERFLOW"},
    {IL_INVALID_CONVERSION, "IL_INVALID_CONVERSION"},
    {IL_BAD_DIMENSIONS, "IL_BAD_DIMENSIONS"},
    {IL_FILE_READ_ERROR, "IL_FILE_READ_ERROR"},
    {IL_FILE_WRITE_ERROR, "IL_FILE_WRITE_ERROR"},
    {IL_LIB_GIF_ERROR, "IL_LIB_GIF_ERROR"},
    {IL_LIB_JPEG_ERROR, "IL_LIB_JPEG_ERROR"},
    {IL_LIB_PNG_ERROR, "IL_LIB_PNG_ERROR"},
    {IL_LIB_TIFF_ERROR, "IL_LIB_TIFF_ERROR"},
    {IL_LIB_MNG_ERROR, "IL_LIB_MNG_ERROR"},
    {IL_UNKNOWN_ERROR, "IL_UNKNOWN_ERROR"},
};

// Shared by every image. Success does not clear it, and some refusals, such as an unknown format
// or an object without an image, return false without setting it, so the text may belong to an
// earlier failure.
std::string& LastError()
{
    static std::string s_strLastError;
    return s_strLastError;
}

// DevIL starts once per process, with the first image.
void StartDevil()
{
    static const bool s_bStarted = []
    {
        ilInit();
        return true;
    }();
    (void)s_bStarted;
}

// DevIL counts an image's bytes in 32 bits; far below that, an image larger
// than any the game draws or saves is a mistake of its caller.
constexpr uint64_t MAX_IMAGE_BYTES = uint64_t{1} << 28;

// Image files are read whole before their header is looked at; no image
// within the pixel bound needs a file this large.
constexpr std::size_t MAX_IMAGE_FILE_BYTES = std::size_t{MAX_IMAGE_BYTES};

// Counted as four bytes a pixel, the most DevIL keeps of the formats read.
bool IsTooLarge(uint64_t uiWidth, uint64_t uiHeight, uint64_t uiLayers)
{
    if (uiWidth == 0 || uiHeight == 0 || uiLayers == 0)
        return true;
    // The bound is 2^28 / 4 = 67108864 pixels. Dividing it avoids products that could overflow: at
    // a width of 8192 the height may reach 67108864 / 8192 = 8192, which leaves room for 67108864
    // / (8192 * 8192) = 1 layer. The product is formed only once the first two tests have held it
    // within the bound.
    const uint64_t uiPixelsBound = MAX_IMAGE_BYTES / 4;
    return uiWidth > uiPixelsBound || uiHeight > uiPixelsBound / uiWidth ||
           uiLayers > uiPixelsBound / (uiWidth * uiHeight);
}

// The file type a path's extension asks for. DevIL's own lookup leaves out
// raw pixels, which it writes all the same.
ILenum SavedType(const std::string& strPath)
{
    const ILenum eType = ilTypeFromExt(strPath.c_str());
    return eType == IL_TYPE_UNKNOWN && EndsWith(ToLowerCopy(strPath), ".raw") ? IL_RAW : eType;
}

// Reads a property of the image and level bound at this moment, so the caller binds first.
uint32_t ImageInteger(ILenum eMode)
{
    return static_cast<uint32_t>(ilGetInteger(eMode));
}
} // namespace

CImage::CImage()
{
    StartDevil();
    Init();
}

CImage::~CImage()
{
    Release();
}

bool CImage::Init()
{
    if (IsValid())
    {
        // A second name would leave the first one behind in DevIL.
        return true;
    }
    ILuint uiName = 0;
    ilGenImages(1, &uiName);
    m_uiName = uiName;
    ilBindImage(m_uiName);
    return CheckError("Error while initializing image");
}

// A second call does nothing, as the name is reset to NO_IMAGE. Init can then give the object a
// new name, which is how FailLoad empties an image.
void CImage::Release()
{
    if (!IsValid())
    {
        return;
    }
    ilBindImage(m_uiName);
    const ILuint uiName = m_uiName;
    ilDeleteImages(1, &uiName);
    m_uiName = NO_IMAGE;
    CheckError("Error while releasing image");
}

bool CImage::Bind() const
{
    if (!IsValid())
    {
        return false;
    }
    ilBindImage(m_uiName);
    return true;
}

bool CImage::Create(uint32_t uiWidth, uint32_t uiHeight, EFormat eFormat)
{
    if (!IsKnownFormat(eFormat) || !Bind())
    {
        return false;
    }
    const CFormatRow& format = FORMATS[eFormat];
    const uint64_t uiBytes = uint64_t{uiWidth} * uiHeight * format.ucBytesPerPixel;
    if (uiBytes > MAX_IMAGE_BYTES)
    {
        LastError() = Format("Error while initializing image (%ux%u is too large)", uiWidth, uiHeight);
        SDK_WARNING("%s", LastError().c_str());
        return false;
    }
    ilTexImage(uiWidth, uiHeight, 1, format.ucBytesPerPixel, format.eDevilFormat, IL_UNSIGNED_BYTE, nullptr);
    return CheckError("Error while initializing image");
}

// A DXT format chosen through SetFormat does not show here, since the pixels stay uncompressed.
int32_t CImage::GetFormat() const
{
    if (!Bind())
    {
        return -1;
    }
    const ILenum eDevilFormat = static_cast<ILenum>(ilGetInteger(IL_IMAGE_FORMAT));
    for (int32_t iFormat = 0; iFormat < NB_FORMATS; ++iFormat)
    {
        if (FORMATS[iFormat].eDevilFormat == eDevilFormat)
        {
            return iFormat;
        }
    }
    return -1;
}

bool CImage::SetFormat(EFormat eFormat)
{
    if (!IsValid() || !IsKnownFormat(eFormat))
    {
        return false;
    }
    // FORMAT_NONE means keeping the format as it is, which Save(path) relies on.
    if (eFormat == FORMAT_NONE)
    {
        return true;
    }
    Bind();
    // The DXT setting belongs to DevIL and not to the image, so it also holds for DDS files saved
    // later from other images.
    if (IsCompressedFormat(eFormat))
    {
        // The image stays uncompressed; DDS files are written in this format.
        ilSetInteger(IL_DXTC_FORMAT, FORMATS[eFormat].eDevilFormat);
    }
    else
    {
        // Only the channel layout is converted: the image's own channel type is passed back in, so
        // wider channels keep their width.
        ilConvertImage(FORMATS[eFormat].eDevilFormat, static_cast<ILenum>(ilGetInteger(IL_IMAGE_TYPE)));
        SDK_ASSERT(GetFormat() == eFormat, "Could not change format");
    }
    return CheckError("Error while saving image to file");
}

// pData must hold uiWidth * uiHeight * uiDepth pixels laid out as eFormat, with channels of the
// image's own type, because that is the type DevIL is told. The block starts at the first slice.
bool CImage::SetPixels(const void* pData, int32_t iX, int32_t iY, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiDepth,
                       EFormat eFormat)
{
    if (!IsKnownFormat(eFormat) || !Bind())
    {
        return false;
    }
    ilSetPixels(iX, iY, 0, uiWidth, uiHeight, uiDepth, FORMATS[eFormat].eDevilFormat,
                static_cast<ILenum>(ilGetInteger(IL_IMAGE_TYPE)), const_cast<void*>(pData));
    return CheckError("Error setting pixels");
}

bool CImage::SetPixels(const void* pData, EFormat eFormat)
{
    if (!Bind())
    {
        return false;
    }
    return SetPixels(pData, 0, 0, ImageInteger(IL_IMAGE_WIDTH), ImageInteger(IL_IMAGE_HEIGHT),
                     ImageInteger(IL_IMAGE_DEPTH), eFormat);
}

bool CImage::Save(const CPath& path, EFormat eFormat, uint32_t uiJpegQuality)
{
    if (!IsValid())
    {
        return false;
    }
    // The conversion is done on the image itself and stays after the call, even when the save is
    // then refused because the file exists.
    SetFormat(eFormat);
    const std::string& strPath = path.ToString();
    if (EndsWith(ToLowerCopy(strPath), ".jpg"))
    {
        ilSetInteger(IL_JPG_QUALITY, static_cast<ILint>(uiJpegQuality));
    }
    if (Exists(path))
    {
        LastError() = "Error while saving image to file (" + std::string(GetErrorName(IL_FILE_ALREADY_EXISTS)) + ")";
        return false;
    }
    // EncodeBound is static and saves whatever image is bound.
    Bind();
    std::vector<uint8_t> vucBytes;
    if (!EncodeBound(strPath, vucBytes))
    {
        return false;
    }
    // Through the kit's writer: a full disk leaves the old file as it was.
    return SaveWholeFile(path, vucBytes.data(), vucBytes.size());
}

// DevIL writes the encoding into an unnamed temporary file (some writers,
// TIFF's, seek and read back what they wrote); only then does the kit's
// writer put it on disk, whole or not at all.
bool CImage::EncodeBound(const std::string& strPath, std::vector<uint8_t>& vucBytes)
{
    const ILenum eType = SavedType(strPath);
    FILE* pStream = eType == IL_TYPE_UNKNOWN ? nullptr : std::tmpfile();
    if (pStream)
    {
        ilSaveF(eType, pStream);
    }
    // Keeps the first code and empties the rest, so that no error of this save is left for the
    // next CheckError.
    ILenum eError = ilGetError();
    while (ilGetError() != IL_NO_ERROR)
    {
    }
    // Stays -1 when a step fails. The buffered bytes are flushed before ferror is asked, so that a
    // write failing only then is noticed; the position at the end of the file gives the size.
    long iSize = -1;
    if (eError == IL_NO_ERROR && pStream && std::fflush(pStream) == 0 && !std::ferror(pStream) &&
        std::fseek(pStream, 0, SEEK_END) == 0)
    {
        iSize = std::ftell(pStream);
    }
    if (iSize > 0)
    {
        vucBytes.resize(static_cast<std::size_t>(iSize));
        std::rewind(pStream);
        if (std::fread(vucBytes.data(), 1, vucBytes.size(), pStream) != vucBytes.size())
            iSize = -1;
    }
    if (pStream)
    {
        std::fclose(pStream);
    }
    // An unknown extension outranks DevIL's code. A temporary file that could not be opened, an
    // empty one and a short read carry no DevIL error of their own, so they become
    // IL_FILE_WRITE_ERROR.
    if (eType == IL_TYPE_UNKNOWN)
        eError = IL_INVALID_EXTENSION;
    else if (eError == IL_INVALID_ENUM)
        eError = IL_FORMAT_NOT_SUPPORTED; // a format DevIL writes only to a file it opens itself
    else if (eError == IL_NO_ERROR && iSize <= 0)
        eError = IL_FILE_WRITE_ERROR;
    if (eError == IL_NO_ERROR)
        return true;
    vucBytes.clear();
    LastError() = "Error while saving image to file (" + std::string(GetErrorName(eError)) + ")";
    return false;
}

bool CImage::Save(const CPath& path)
{
    return Save(path, FORMAT_NONE, DEFAULT_JPEG_QUALITY);
}

bool CImage::Load(const void* pData, std::size_t uiSize, const std::string& /*strNameHint*/)
{
    return LoadBytes(pData, uiSize, "Error while loading image");
}

bool CImage::Load(const CPath& path)
{
    if (!Bind())
    {
        return false;
    }
    const std::string strContext = "Error while loading image from " + path.ToString();
    std::string strBytes;
    if (!ReadWholeFile(path, strBytes, MAX_IMAGE_FILE_BYTES))
    {
        // Goes through FinishLoad so that the previous image is dropped here too, as after bytes
        // that do not decode.
        return FinishLoad(false, strContext, "the file cannot be read");
    }
    return LoadBytes(strBytes.data(), strBytes.size(), strContext);
}

// The header tells the format and the size: an image too large is refused
// before DevIL decodes (and allocates) anything of it.
bool CImage::LoadBytes(const void* pData, std::size_t uiSize, const std::string& strContext)
{
    if (!Bind())
    {
        return false;
    }
    // ilLoadL takes the size in 32 bits, so a larger one would be cut by the cast below.
    if (pData == nullptr || uiSize == 0 || uiSize > UINT32_MAX)
    {
        return FinishLoad(false, strContext, "no bytes");
    }
    SImageHeader header;
    if (!ReadImageHeader(static_cast<const uint8_t*>(pData), uiSize, header))
    {
        return FinishLoad(false, strContext);
    }
    if (IsTooLarge(header.uiWidth, header.uiHeight, header.uiLayers))
    {
        return FinishTooLarge(strContext, header.uiWidth, header.uiHeight);
    }
    const bool bLoaded = ilLoadL(static_cast<ILenum>(header.uiType), pData, static_cast<ILuint>(uiSize)) == IL_TRUE;
    return FinishLoad(bLoaded, strContext);
}

// A pending DevIL error is the preferred reason; szWhyNot serves when the load failed without one,
// as in "Error while loading image (no bytes)". The size is tested again after decoding because
// the first test saw only what ReadImageHeader made of the header, not what DevIL produced.
bool CImage::FinishLoad(bool bLoaded, const std::string& strContext, const char* szWhyNot)
{
    std::string strError;
    if (!CheckError(strContext))
    {
        strError = LastError();
    }
    else if (!bLoaded)
    {
        strError = strContext + " (" + szWhyNot + ")";
    }
    else if (IsTooLarge(GetWidth(), GetHeight(), ImageInteger(IL_IMAGE_DEPTH)))
    {
        return FinishTooLarge(strContext, GetWidth(), GetHeight());
    }
    if (strError.empty())
    {
        return true;
    }
    return FailLoad(strError);
}

bool CImage::FinishTooLarge(const std::string& strContext, uint64_t uiWidth, uint64_t uiHeight)
{
    const std::string strError =
        Format("%s (%llux%llu is too large)", strContext.c_str(), static_cast<unsigned long long>(uiWidth),
               static_cast<unsigned long long>(uiHeight));
    SDK_WARNING("%s", strError.c_str());
    return FailLoad(strError);
}

bool CImage::FailLoad(const std::string& strError)
{
    // A fresh, empty image in place of whatever DevIL kept of the bytes.
    Release();
    Init();
    // Set last, because Release and Init both call CheckError, which could overwrite the text.
    LastError() = strError;
    return false;
}

uint32_t CImage::GetWidth() const
{
    return Bind() ? ImageInteger(IL_IMAGE_WIDTH) : 0;
}

uint32_t CImage::GetHeight() const
{
    return Bind() ? ImageInteger(IL_IMAGE_HEIGHT) : 0;
}

bool CImage::CopyPixels(EFormat eFormat, std::vector<uint8_t>& vucPixels) const
{
    vucPixels.clear();
    return Bind() && CopyBoundPixels(eFormat, vucPixels);
}

// Reads the level bound now and must not bind by itself: that would select the first level again,
// and GetPixelsRGBA would get the wrong pixels.
bool CImage::CopyBoundPixels(EFormat eFormat, std::vector<uint8_t>& vucPixels) const
{
    vucPixels.clear();
    if (!IsKnownFormat(eFormat) || eFormat == FORMAT_NONE || IsCompressedFormat(eFormat))
    {
        return false;
    }
    const uint32_t uiWidth = ImageInteger(IL_IMAGE_WIDTH);
    const uint32_t uiHeight = ImageInteger(IL_IMAGE_HEIGHT);
    // Rows are packed without padding: a 3x2 image in FORMAT_RGB has rows of 3 * 3 = 9 bytes and a
    // buffer of 18.
    const std::size_t uiRow = std::size_t{uiWidth} * FORMATS[eFormat].ucBytesPerPixel;
    if (uiRow == 0 || uiHeight == 0)
    {
        return false;
    }
    vucPixels.resize(uiRow * uiHeight);
    ilCopyPixels(0, 0, 0, uiWidth, uiHeight, 1, FORMATS[eFormat].eDevilFormat, IL_UNSIGNED_BYTE, vucPixels.data());
    if (!CheckError("Error while reading pixels"))
    {
        vucPixels.clear();
        return false;
    }
    // Rows are exchanged from the outside in: of three rows, 0 and 2 change places and 1 stays.
    // uiHeight - 1 cannot wrap, as a height of 0 has already returned.
    if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT)
    {
        // DevIL keeps such images bottom row first.
        for (uint32_t uiTop = 0, uiBottom = uiHeight - 1; uiTop < uiBottom; ++uiTop, --uiBottom)
        {
            std::swap_ranges(vucPixels.begin() + static_cast<std::ptrdiff_t>(uiTop * uiRow),
                             vucPixels.begin() + static_cast<std::ptrdiff_t>((uiTop + 1) * uiRow),
                             vucPixels.begin() + static_cast<std::ptrdiff_t>(uiBottom * uiRow));
        }
    }
    return true;
}

uint32_t CImage::GetMipmapCount() const
{
    return Bind() ? ImageInteger(IL_NUM_MIPMAPS) : 0;
}

bool CImage::GetPixelsRGBA(uint32_t uiLevel, uint32_t& uiWidth, uint32_t& uiHeight, std::vector<uint8_t>& vucRGBA) const
{
    // The count leaves out level 0, so a count of 3 allows levels 0 to 3. A refusal here leaves
    // the outputs as they were.
    if (!Bind() || uiLevel > ImageInteger(IL_NUM_MIPMAPS))
    {
        return false;
    }
    // Binding the image again selects its first level once more.
    bool bRead = uiLevel == 0 || ilActiveMipmap(uiLevel) == IL_TRUE;
    uiWidth = bRead ? ImageInteger(IL_IMAGE_WIDTH) : 0;
    uiHeight = bRead ? ImageInteger(IL_IMAGE_HEIGHT) : 0;
    bRead = bRead && CopyBoundPixels(FORMAT_RGBA, vucRGBA);
    // Puts the first level back whether or not the read worked; CheckError then empties DevIL's
    // errors, so that a failed ilActiveMipmap does not fail the next operation.
    Bind();
    CheckError("Error while reading a mip level");
    return bRead;
}

bool CImage::GetVolumeRGBA(uint32_t& uiWidth, uint32_t& uiHeight, uint32_t& uiDepth,
                           std::vector<uint8_t>& vucRGBA) const
{
    vucRGBA.clear();
    if (!Bind())
    {
        return false;
    }
    uiWidth = ImageInteger(IL_IMAGE_WIDTH);
    uiHeight = ImageInteger(IL_IMAGE_HEIGHT);
    uiDepth = ImageInteger(IL_IMAGE_DEPTH);
    const std::size_t uiRow = std::size_t{uiWidth} * 4;
    const uint64_t uiBytes = uint64_t{uiRow} * uiHeight * uiDepth;
    // Tested before two buffers of this size are allocated.
    if (uiBytes == 0 || uiBytes > MAX_IMAGE_BYTES)
    {
        return false;
    }
    std::vector<uint8_t> vucRaw(static_cast<std::size_t>(uiBytes));
    ilCopyPixels(0, 0, 0, uiWidth, uiHeight, uiDepth, IL_RGBA, IL_UNSIGNED_BYTE, vucRaw.data());
    if (!CheckError("Error while reading volume pixels"))
    {
        return false;
    }
    const bool bFromBottom = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    vucRGBA.resize(vucRaw.size());
    for (uint32_t uiSlice = 0; uiSlice < uiDepth; ++uiSlice)
    {
        // Slices keep their order; only the rows inside each are turned. With 2x3 pixels and 2
        // slices a row is 8 bytes and slice 1 starts at 1 * 3 * 8 = 24. For a lower-left origin
        // its row y = 0 comes from row 2, at 24 + 2 * 8 = 40.
        const std::size_t uiSliceStart = std::size_t{uiSlice} * uiHeight * uiRow;
        for (uint32_t y = 0; y < uiHeight; ++y)
        {
            const uint32_t uiSource = bFromBottom ? uiHeight - 1 - y : y;
            std::copy_n(vucRaw.data() + uiSliceStart + uiSource * uiRow, uiRow,
                        vucRGBA.data() + uiSliceStart + y * uiRow);
        }
    }
    return true;
}

bool CImage::CheckError(const std::string& strContext)
{
    const ILenum eError = ilGetError();
    // Older errors of the same operation would otherwise fail the next one.
    while (ilGetError() != IL_NO_ERROR)
    {
    }
    if (eError == IL_NO_ERROR)
    {
        return true;
    }
    LastError() = strContext + " (" + GetErrorName(eError) + ")";
    return false;
}

const std::string& CImage::GetLastError()
{
    return LastError();
}

const char* CImage::GetErrorName(uint32_t uiCode)
{
    const char* pszName = "Unknown IL error";
    // Runs on after a match: that is what lets the later row win for a shared code.
    for (const CErrorName& row : ERROR_NAMES)
    {
        if (row.eCode == uiCode)
        {
            pszName = row.pszName;
        }
    }
    return pszName;
}
} // namespace Sdk
