/*
 * Counts the engine objects alive in the process; relaxed atomics are enough, since no other data
 * is ordered by this count.
 */
#include "Platform/Gamebryo/NiRefObject.h"

std::atomic<unsigned int> NiRefObject::ms_uiObjects{0};

NiRefObject::NiRefObject()
{
    ms_uiObjects.fetch_add(1, std::memory_order_relaxed);
}

NiRefObject::~NiRefObject()
{
    ms_uiObjects.fetch_sub(1, std::memory_order_relaxed);
}

unsigned int NiRefObject::GetTotalObjectCount()
{
    return ms_uiObjects.load(std::memory_order_relaxed);
}
