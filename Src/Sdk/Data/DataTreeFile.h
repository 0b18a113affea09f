#pragma once

#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/Parser.h"
#include "Sdk/Utility/Codec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CDataTreeFile;
class CFileBase;
class CFileSystem;
class CPath;

// Turns reader events into a data tree under the given root, following the
// nodes named "link" into further documents when it has a file system.
class CDataTreeBuilder : public CParserListener
{
public:
    // What one load shares with the documents its links splice in: the
    // documents on the current chain, by a key of their path (a link to one
    // of them would never end and is not followed), and the counts that bound
    // how much a fan-out of links may build.
    struct CLoadChain
    {
        std::vector<std::string> m_vstrKeys;
        std::size_t m_uiLinkedDocuments = 0;
        std::size_t m_uiNodes = 0;
        bool m_bLimitReported = false;
        // Set while a linked document is opened: it is looked up only where
        // the file system keeps its data, never through the other candidates.
        bool m_bOpeningLink = false;
    };
    static constexpr std::size_t MAX_LINKED_DOCUMENTS = 1024;
    static constexpr std::size_t MAX_LINKED_NODES = 1000000;

    CDataTreeBuilder(CDataTree* pRoot, CFileSystem* pLinkFileSystem, bool bRawText, CLoadChain* pChain);
    ~CDataTreeBuilder() override;

    void BeginNode(const std::string& strName, void* pContext) override;
    void SetValue(const std::string& strText) override;
    void EndNode() override;
    // True once the document's outermost element (or "cfg") began.
    bool HasDocument() const { return m_bHasDocument; }

private:
    void ResolveLink();
    bool IsWithinLinkLimits();

    std::vector<CDataTree*> m_vpStack;
    CDataTree* m_pRoot;
    CFileSystem* m_pLinkFileSystem;
    bool m_bRawText;
    CLoadChain* m_pChain;
    bool m_bHasDocument = false;
    // Stands on the stack where a spliced link node was, until its EndNode.
    std::unique_ptr<CDataTree> m_pSplicedPlace;
};

// The one stateless service that reads xml and cfg documents, plain or
// wrapped by a codec, into new data trees and writes trees as xml, cfg or csv.
// Every tree it answers belongs to the caller; a document that does not read
// whole answers null. A null file system means a private one with the
// defaults. rawText false decodes the entity references; resolveLinks follows
// "link" nodes, whose texts name documents below the file system's folders.
class CDataTreeFile
{
public:
    static const CDataTreeFile& GetInstance();

    CDataTree* Load(CFileSystem* pFileSystem, const CPath& path, EDataTreeFormat eFormat, bool bRawText,
                    bool bResolveLinks) const;
    CDataTree* LoadByExtension(CFileSystem* pFileSystem, const CPath& path, bool bRawText, bool bResolveLinks) const;
    CDataTree* LoadWithCodec(CFileSystem* pFileSystem, const CPath& path, int iCodec, bool bRawText,
                             bool bResolveLinks) const;
    CDataTree* LoadFromFile(CFileSystem* pFileSystem, CFileBase* pFile, int iCodec, EDataTreeFormat eFormat,
                            bool bRawText, bool bResolveLinks) const;
    CDataTree* LoadFromFile(CFileSystem* pFileSystem, CFileBase* pFile, EDataTreeFormat eFormat, bool bRawText,
                            bool bResolveLinks) const;
    CDataTree* LoadFromString(CFileSystem* pFileSystem, const std::string& strText, EDataTreeFormat eFormat,
                              bool bRawText, bool bResolveLinks) const;
    CDataTree* LoadFromString(CFileSystem* pFileSystem, const std::string& strText, bool bRawText,
                              bool bResolveLinks) const;
    CDataTree* LoadFromMemory(CFileSystem* pFileSystem, const void* pData, uint32_t uiSize,
                              const CCodecChoice* pCodecChoice, EDataTreeFormat eFormat, bool bRawText,
                              bool bResolveLinks) const;

    // True only when the whole document reached the file.
    bool Save(const CDataTree* pTree, const std::string& strRootName, CFileSystem* pFileSystem, const CPath& path,
              int iCodec, bool bCompact) const;

    static EDataTreeFormat GetFormatFromPath(const CPath& path);

    // The loads that links start: on the same chain as the document that links.
    CDataTree* LoadLinked(CFileSystem* pFileSystem, const CPath& path, bool bRawText,
                          CDataTreeBuilder::CLoadChain& chain) const;

private:
    struct SPathLoad;

    CDataTree* LoadPath(CFileSystem* pFileSystem, const CPath& path, EDataTreeFormat eFormat, int iCodec, bool bRawText,
                        bool bResolveLinks, CDataTreeBuilder::CLoadChain& chain) const;
    CDataTree* LoadBytes(CFileSystem* pFileSystem, const void* pData, uint32_t uiSize, const CCodecChoice* pCodecChoice,
                         EDataTreeFormat eFormat, bool bRawText, bool bResolveLinks,
                         CDataTreeBuilder::CLoadChain& chain) const;
    CDataTree* Parse(const void* pData, uint32_t uiSize, EDataTreeFormat eFormat, bool bRawText,
                     CFileSystem* pLinkFileSystem, CDataTreeBuilder::CLoadChain& chain) const;
};
} // namespace Sdk
