#pragma once

// Query objects for the navigation tests, destroyed when they go out of scope.

#include "Navigation/Tiles/NavMeshQuery.h"

#include <memory>

struct QueryDeleter
{
    void operator()(dtNavMeshQuery* q) const { dtNavMeshQuery::Destroy(q); }
};
typedef std::unique_ptr<dtNavMeshQuery, QueryDeleter> QueryPtr;
