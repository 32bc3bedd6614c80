/*
 * Holds the process-wide list pointer without owning it; replacing it deletes nothing.
 */
#include "Scene/RenderObjectList.h"

namespace
{
IRenderObjectList* gRenderObjectList = nullptr;
}

IRenderObjectList::~IRenderObjectList() = default;

IRenderObjectList* GetRenderObjectList() { return gRenderObjectList; }
void SetRenderObjectList(IRenderObjectList* list) { gRenderObjectList = list; }
