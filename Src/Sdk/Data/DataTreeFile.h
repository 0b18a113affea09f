#pragma once

#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/Parser.h"
#include "Sdk/Utility/Codec.h"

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
    // The documents on the current load chain, by a key of their path; a
    // link to one of them would never end and is not followed.
    using CLoadChain = std::vector<std::string>;

    CDataTreeBuilder(CDataTree* pRoot, CFileSystem* pLinkFileSystem, bool bRawText, CLoadChain* pChain);
    ~CDataTreeBuilder() override;

    void BeginNode(const std::string& strName, void* pContext) override;
    void SetValue(const std::string& strText) override;
    void EndNode() override;

private:
    void ResolveLink();

    std::vector<CDataTree*> m_vpStack;
    CDataTree* m_pRoot;
    CFileSystem* m_pLinkFileSystem;
    bool m_bRawText;
    CLoadChain* m_pChain;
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
