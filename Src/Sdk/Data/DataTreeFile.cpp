#include "Sdk/Data/DataTreeFile.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DocumentWriter.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"

#include <algorithm>
#include <cctype>

namespace Sdk
{
namespace
{
// Whole files are asked for with the largest size the disk file accepts; it
// reduces the buffer to the file's size.
// A document is read whole, up to the bound of every text the game reads
// whole; one byte more tells a document that is larger.
constexpr uint32_t READ_BUFFER = uint32_t(MAX_TEXT_FILE_BYTES + 1);
const char LINK_NODE_NAME[] = "link";

struct SExtensionFormat
{
    const char* m_szExtension;
    EDataTreeFormat m_eFormat;
};

const SExtensionFormat EXTENSION_FORMATS[] = {
    {".csv", FORMAT_CSV},
    {".cfg", FORMAT_CFG},
    {".xml", FORMAT_XML},
};

std::string ToLowerAscii(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return strText;
}

// The file system a load or save works with: the caller's, or a private one
// with the defaults for the duration of the call.
class CFileSystemInUse
{
public:
    explicit CFileSystemInUse(CFileSystem* pFileSystem) : m_pFileSystem(pFileSystem)
    {
        if (m_pFileSystem == nullptr)
        {
            m_pPrivate = std::make_unique<CFileSystem>();
            m_pPrivate->Init();
            m_pFileSystem = m_pPrivate.get();
        }
    }
    ~CFileSystemInUse()
    {
        if (m_pPrivate)
            m_pPrivate->Release();
    }
    CFileSystemInUse(const CFileSystemInUse&) = delete;
    CFileSystemInUse& operator=(const CFileSystemInUse&) = delete;

    CFileSystem* Get() const { return m_pFileSystem; }

private:
    CFileSystem* m_pFileSystem;
    std::unique_ptr<CFileSystem> m_pPrivate;
};

// A linked document is opened at its path under the data folder only (the
// disk, then the archives that stand for its folders); any other document
// through every candidate of the file system.
std::unique_ptr<CFileBase> OpenFile(CFileSystem& fileSystem, const CPath& path, uint32_t uiMode, uint32_t uiBuffer,
                                    bool bLinked)
{
    if (bLinked)
        return fileSystem.OpenFile(path, uiMode, nullptr, uiBuffer);
    return fileSystem.LoadFile(path, uiMode, uiBuffer);
}

// Reads only each codec's header, in list order.
int ProbeCodec(CFileSystem& fileSystem, const CPath& path, bool bLinked)
{
    const CCodecList codecs;
    for (int i = 0; i < CCodecList::NB_CODECS; ++i)
    {
        const CCodec* pCodec = codecs.Get(i);
        const std::unique_ptr<CFileBase> pProbe =
            OpenFile(fileSystem, path, FILE_READ, pCodec->GetHeaderSize(), bLinked);
        if (pProbe && pCodec->IsMine(pProbe->GetBuffer(), pProbe->GetDataSize()))
            return i;
    }
    return CCodecChoice::CODEC_NONE;
}

// A key for a document on the load chain: its path without "." elements, in
// upper case, since the file system finds names without regard to case.
std::string ChainKey(const CPath& path)
{
    std::string strKey;
    std::string strElement;
    const std::string strText = path.ToString() + "/";
    for (char c : strText)
    {
        if (c != '/')
        {
            strElement += char(std::toupper(static_cast<unsigned char>(c)));
            continue;
        }
        if (!strElement.empty() && strElement != ".")
            strKey += (strKey.empty() ? "" : "/") + strElement;
        strElement.clear();
    }
    return strKey;
}

bool IsOnChain(const CDataTreeBuilder::CLoadChain& chain, const std::string& strKey)
{
    return std::find(chain.m_vstrKeys.begin(), chain.m_vstrKeys.end(), strKey) != chain.m_vstrKeys.end();
}

// Link texts come from documents: they may only name a document below the
// file system's folders. No "..", no root, no drive or scheme prefix.
bool IsContainedLinkTarget(const std::string& strTarget)
{
    if (strTarget.empty() || strTarget[0] == '/' || strTarget[0] == '\\')
        return false;
    size_t uiStart = 0;
    while (uiStart <= strTarget.size())
    {
        size_t uiEnd = strTarget.find_first_of("/\\", uiStart);
        if (uiEnd == std::string::npos)
            uiEnd = strTarget.size();
        const std::string strElement = strTarget.substr(uiStart, uiEnd - uiStart);
        if (strElement == ".." || (uiStart == 0 && strElement.find(':') != std::string::npos))
            return false;
        uiStart = uiEnd + 1;
    }
    return true;
}

// Puts a document's keys on the load chain for as long as it loads.
class CChainEntry
{
public:
    CChainEntry(CDataTreeBuilder::CLoadChain& chain, std::vector<std::string> vstrKeys)
        : m_chain(chain), m_uiSize(chain.m_vstrKeys.size())
    {
        m_chain.m_vstrKeys.insert(m_chain.m_vstrKeys.end(), vstrKeys.begin(), vstrKeys.end());
    }
    ~CChainEntry() { m_chain.m_vstrKeys.resize(m_uiSize); }
    CChainEntry(const CChainEntry&) = delete;
    CChainEntry& operator=(const CChainEntry&) = delete;

private:
    CDataTreeBuilder::CLoadChain& m_chain;
    size_t m_uiSize;
};
} // namespace

// ---- Tree builder -----------------------------------------------------------

CDataTreeBuilder::CDataTreeBuilder(CDataTree* pRoot, CFileSystem* pLinkFileSystem, bool bRawText, CLoadChain* pChain)
    : m_pRoot(pRoot), m_pLinkFileSystem(pLinkFileSystem), m_bRawText(bRawText), m_pChain(pChain)
{
}

CDataTreeBuilder::~CDataTreeBuilder() = default;

void CDataTreeBuilder::BeginNode(const std::string& strName, void*)
{
    if (m_vpStack.empty())
    {
        // The outermost element (or "cfg") is the document: its name is not kept.
        m_bHasDocument = true;
        m_vpStack.push_back(m_pRoot);
        return;
    }
    if (m_pChain != nullptr)
        ++m_pChain->m_uiNodes;
    auto pNode = std::make_unique<CDataTree>(strName);
    CDataTree* pNew = pNode.get();
    m_vpStack.back()->AddChild(std::move(pNode));
    m_vpStack.push_back(pNew);
}

void CDataTreeBuilder::SetValue(const std::string& strText)
{
    if (m_vpStack.empty())
        return;
    CDataTree* pTop = m_vpStack.back();
    pTop->m_Value.SetFromString(strText);
    if (m_pLinkFileSystem != nullptr && m_pChain != nullptr && DataTreeNamesEqual(pTop->m_strName, LINK_NODE_NAME))
        ResolveLink();
}

void CDataTreeBuilder::EndNode()
{
    if (!m_vpStack.empty())
        m_vpStack.pop_back();
}

// The linked document's top-level children take the link node's place at the
// end of its parent's children; a link that cannot be followed stays as it is.
void CDataTreeBuilder::ResolveLink()
{
    CDataTree* pLink = m_vpStack.back();
    m_vpStack.pop_back();
    if (m_vpStack.empty())
    {
        m_vpStack.push_back(pLink);
        return;
    }
    CDataTree* pParent = m_vpStack.back();
    const std::string strTarget = pLink->GetString();
    if (!IsContainedLinkTarget(strTarget))
    {
        SDK_WARNING("Link \"%s\" names a document outside the data folders; not followed",
                    EscapeControlBytes(strTarget).c_str());
        m_vpStack.push_back(pLink);
        return;
    }
    const CPath path = m_pLinkFileSystem->GetFullPath(CPath(strTarget));
    if (IsOnChain(*m_pChain, ChainKey(path)))
    {
        SDK_WARNING("Link \"%s\" leads back to a document being loaded; not followed",
                    EscapeControlBytes(strTarget).c_str());
        m_vpStack.push_back(pLink);
        return;
    }
    if (!IsWithinLinkLimits())
    {
        m_vpStack.push_back(pLink);
        return;
    }
    ++m_pChain->m_uiLinkedDocuments;
    m_pChain->m_bOpeningLink = true;
    CDataTree* pLinked = CDataTreeFile::GetInstance().LoadLinked(m_pLinkFileSystem, path, m_bRawText, *m_pChain);
    if (pLinked == nullptr)
    {
        m_vpStack.push_back(pLink);
        return;
    }
    for (int i = 0; i < pLinked->GetNbChildren(); ++i)
        pParent->AddChild(pLinked->GetChildAt(i));
    pLinked->DetachChildren();
    delete pLinked;
    pParent->RemoveChild(pLink);
    if (!m_pSplicedPlace)
        m_pSplicedPlace = std::make_unique<CDataTree>();
    m_vpStack.push_back(m_pSplicedPlace.get());
}

// A fan-out of links (each document linking the next one many times) would
// otherwise build a tree exponential in the number of documents.
bool CDataTreeBuilder::IsWithinLinkLimits()
{
    if (m_pChain->m_uiLinkedDocuments < MAX_LINKED_DOCUMENTS && m_pChain->m_uiNodes < MAX_LINKED_NODES)
        return true;
    if (!m_pChain->m_bLimitReported)
        SDK_WARNING("Links of one load spliced in %zu documents and %zu nodes; further links are not followed",
                    m_pChain->m_uiLinkedDocuments, m_pChain->m_uiNodes);
    m_pChain->m_bLimitReported = true;
    return false;
}

// ---- Loading ----------------------------------------------------------------

const CDataTreeFile& CDataTreeFile::GetInstance()
{
    static const CDataTreeFile s_instance;
    return s_instance;
}

EDataTreeFormat CDataTreeFile::GetFormatFromPath(const CPath& path)
{
    const std::string strText = ToLowerAscii(path.ToString());
    for (const SExtensionFormat& entry : EXTENSION_FORMATS)
    {
        const size_t uiLength = std::char_traits<char>::length(entry.m_szExtension);
        if (strText.size() >= uiLength &&
            strText.compare(strText.size() - uiLength, uiLength, entry.m_szExtension) == 0)
            return entry.m_eFormat;
    }
    return FORMAT_XML;
}

CDataTree* CDataTreeFile::Load(CFileSystem* pFileSystem, const CPath& path, EDataTreeFormat eFormat, bool bRawText,
                               bool bResolveLinks) const
{
    CDataTreeBuilder::CLoadChain chain;
    return LoadPath(pFileSystem, path, eFormat, CCodecChoice::CODEC_DETECT, bRawText, bResolveLinks, chain);
}

CDataTree* CDataTreeFile::LoadByExtension(CFileSystem* pFileSystem, const CPath& path, bool bRawText,
                                          bool bResolveLinks) const
{
    return Load(pFileSystem, path, GetFormatFromPath(path), bRawText, bResolveLinks);
}

CDataTree* CDataTreeFile::LoadWithCodec(CFileSystem* pFileSystem, const CPath& path, int iCodec, bool bRawText,
                                        bool bResolveLinks) const
{
    CDataTreeBuilder::CLoadChain chain;
    return LoadPath(pFileSystem, path, GetFormatFromPath(path), iCodec, bRawText, bResolveLinks, chain);
}

CDataTree* CDataTreeFile::LoadLinked(CFileSystem* pFileSystem, const CPath& path, bool bRawText,
                                     CDataTreeBuilder::CLoadChain& chain) const
{
    return LoadPath(pFileSystem, path, GetFormatFromPath(path), CCodecChoice::CODEC_DETECT, bRawText, true, chain);
}

CDataTree* CDataTreeFile::LoadPath(CFileSystem* pFileSystem, const CPath& path, EDataTreeFormat eFormat, int iCodec,
                                   bool bRawText, bool bResolveLinks, CDataTreeBuilder::CLoadChain& chain) const
{
    const bool bLinked = chain.m_bOpeningLink;
    chain.m_bOpeningLink = false;
    const CFileSystemInUse fileSystem(pFileSystem);
    const EDataTreeFormat eFilenameFormat = GetFormatFromPath(path);
    SDK_ASSERT(eFormat == eFilenameFormat,
               "File format is not the same as filename detected format ! Is it expected ?");

    const CChainEntry entry(chain, {ChainKey(path), ChainKey(fileSystem.Get()->GetFullPath(path))});
    const bool bHasCodec = iCodec != CCodecChoice::CODEC_NONE &&
                           (iCodec != CCodecChoice::CODEC_DETECT ||
                            ProbeCodec(*fileSystem.Get(), path, bLinked) != CCodecChoice::CODEC_NONE);
    const uint32_t uiMode = bHasCodec ? uint32_t(FILE_READ) : uint32_t(FILE_READ | FILE_TEXT);
    const std::unique_ptr<CFileBase> pFile = OpenFile(*fileSystem.Get(), path, uiMode, READ_BUFFER, bLinked);
    if (!pFile)
        return nullptr;
    if (pFile->GetDataSize() > MAX_TEXT_FILE_BYTES)
    {
        SDK_WARNING("Data tree file %s refused: it is larger than the %zu bytes allowed", path.ToString().c_str(),
                    MAX_TEXT_FILE_BYTES);
        return nullptr;
    }
    const CCodecChoice choice = {iCodec, nullptr};
    CDataTree* pTree = LoadBytes(fileSystem.Get(), pFile->GetBuffer(), pFile->GetDataSize(), &choice, eFormat, bRawText,
                                 bResolveLinks, chain);
    if (pTree == nullptr && pFile->GetBuffer() != nullptr)
        SDK_WARNING("Data tree file %s could not be read", path.ToString().c_str());
    return pTree;
}

CDataTree* CDataTreeFile::LoadFromFile(CFileSystem* pFileSystem, CFileBase* pFile, int iCodec, EDataTreeFormat eFormat,
                                       bool bRawText, bool bResolveLinks) const
{
    if (pFile == nullptr)
        return nullptr;
    const CCodecChoice choice = {iCodec, nullptr};
    return LoadFromMemory(pFileSystem, pFile->GetBuffer(), pFile->GetDataSize(), &choice, eFormat, bRawText,
                          bResolveLinks);
}

CDataTree* CDataTreeFile::LoadFromFile(CFileSystem* pFileSystem, CFileBase* pFile, EDataTreeFormat eFormat,
                                       bool bRawText, bool bResolveLinks) const
{
    return LoadFromFile(pFileSystem, pFile, CCodecChoice::CODEC_DETECT, eFormat, bRawText, bResolveLinks);
}

CDataTree* CDataTreeFile::LoadFromString(CFileSystem* pFileSystem, const std::string& strText, EDataTreeFormat eFormat,
                                         bool bRawText, bool bResolveLinks) const
{
    return LoadFromMemory(pFileSystem, strText.data(), uint32_t(strText.size()), nullptr, eFormat, bRawText,
                          bResolveLinks);
}

CDataTree* CDataTreeFile::LoadFromString(CFileSystem* pFileSystem, const std::string& strText, bool bRawText,
                                         bool bResolveLinks) const
{
    return LoadFromString(pFileSystem, strText, FORMAT_XML, bRawText, bResolveLinks);
}

CDataTree* CDataTreeFile::LoadFromMemory(CFileSystem* pFileSystem, const void* pData, uint32_t uiSize,
                                         const CCodecChoice* pCodecChoice, EDataTreeFormat eFormat, bool bRawText,
                                         bool bResolveLinks) const
{
    CDataTreeBuilder::CLoadChain chain;
    return LoadBytes(pFileSystem, pData, uiSize, pCodecChoice, eFormat, bRawText, bResolveLinks, chain);
}

CDataTree* CDataTreeFile::LoadBytes(CFileSystem* pFileSystem, const void* pData, uint32_t uiSize,
                                    const CCodecChoice* pCodecChoice, EDataTreeFormat eFormat, bool bRawText,
                                    bool bResolveLinks, CDataTreeBuilder::CLoadChain& chain) const
{
    if (pData == nullptr)
        return nullptr;
    CFileSystem* pLinkFileSystem = bResolveLinks ? pFileSystem : nullptr;
    int iCodec = pCodecChoice ? pCodecChoice->m_iCodec : int(CCodecChoice::CODEC_DETECT);
    if (iCodec == CCodecChoice::CODEC_DETECT)
        iCodec = CCodecList().Detect(pData, uiSize);
    if (iCodec == CCodecChoice::CODEC_NONE)
        return Parse(pData, uiSize, eFormat, bRawText, pLinkFileSystem, chain);

    const CCodecList codecs(pCodecChoice);
    const CCodec* pCodec = codecs.Get(iCodec);
    if (pCodec == nullptr)
    {
        SDK_WARNING("Data document asked for the unknown codec %d", iCodec);
        return nullptr;
    }
    if (!pCodec->IsMine(pData, uiSize))
    {
        SDK_WARNING("Data document is not wrapped by the %s codec", pCodec->GetName());
        return nullptr;
    }
    std::vector<uint8_t> vDecoded;
    if (!pCodec->Decode(pData, uiSize, vDecoded))
    {
        SDK_WARNING("Data document wrapped by the %s codec is cut or damaged", pCodec->GetName());
        return nullptr;
    }
    return Parse(vDecoded.data(), uint32_t(vDecoded.size()), eFormat, bRawText, pLinkFileSystem, chain);
}

CDataTree* CDataTreeFile::Parse(const void* pData, uint32_t uiSize, EDataTreeFormat eFormat, bool bRawText,
                                CFileSystem* pLinkFileSystem, CDataTreeBuilder::CLoadChain& chain) const
{
    auto pRoot = std::make_unique<CDataTree>();
    CDataTreeBuilder builder(pRoot.get(), pLinkFileSystem, bRawText, &chain);
    std::unique_ptr<CParser> pParser;
    if (eFormat == FORMAT_CFG)
        pParser = std::make_unique<CParserCfg>();
    else
        pParser = std::make_unique<CParserXml>(); // csv too: there is no csv reader
    pParser->SetDecodeEntities(!bRawText);
    pParser->SetDefaultListener(&builder);
    // No bytes at all (a codec's header alone) are no XML document either:
    // they get the warning below, not a silent failure.
    const bool bEmptyXml = uiSize == 0 && eFormat != FORMAT_CFG;
    if (!bEmptyXml && !pParser->Parse(static_cast<const char*>(pData), uiSize, &builder))
        return nullptr;
    // Bytes without any element are no document (a document decoded with the
    // wrong key reads so): defaults must not pass for its contents.
    if (eFormat != FORMAT_CFG && !builder.HasDocument())
    {
        SDK_WARNING("Data document of %u bytes holds no element", uiSize);
        return nullptr;
    }
    return pRoot.release();
}

// ---- Saving -----------------------------------------------------------------

// The document is rendered and wrapped first; the file system then replaces
// the old file whole or leaves it as it was.
bool CDataTreeFile::Save(const CDataTree* pTree, const std::string& strRootName, CFileSystem* pFileSystem,
                         const CPath& path, int iCodec, bool bCompact) const
{
    std::string strText;
    if (!WriteDataTreeText(pTree, strRootName, &strText, GetFormatFromPath(path), bCompact))
        return false;
    std::vector<uint8_t> vBytes(strText.begin(), strText.end());
    const bool bPlain = iCodec == CCodecChoice::CODEC_NONE || iCodec == CCodecChoice::CODEC_DETECT;
    if (!bPlain)
    {
        const CCodecChoice choice = {iCodec, nullptr};
        const CCodecList codecs(&choice);
        const CCodec* pCodec = codecs.Get(iCodec);
        if (pCodec == nullptr || !pCodec->Encode(strText, vBytes))
        {
            SDK_WARNING("Data tree file %s could not be encoded", path.ToString().c_str());
            return false;
        }
    }

    const CFileSystemInUse fileSystem(pFileSystem);
    return fileSystem.Get()->SaveFile(path, vBytes.data(), vBytes.size());
}
} // namespace Sdk
