/*
 * Frees the descriptions an adapter list or mode list owns: releases and deletes the items in
 * order, then empties the list.
 */
#include "Sdk/3d/3DSystemDesc.h"

namespace Sdk
{
namespace
{
template <class T> void ReleaseAll(std::vector<T*>& vpItems)
{
    for (T* pItem : vpItems)
    {
        pItem->Release();
        delete pItem;
    }
    vpItems.clear();
}
} // namespace

void C3DAdapterDesc::Release()
{
    ReleaseAll(m_vpModes);
    m_strDescription.clear();
}

void C3DSystemDesc::Release()
{
    ReleaseAll(m_vpAdapters);
}
} // namespace Sdk
