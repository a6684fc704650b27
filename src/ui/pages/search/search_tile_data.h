#pragma once

#include "core/repositories/search/search_data_model.h"
#include "ui/controls/movie_tile_data.h"

// What a title tile shows of a search result.
MovieTileData searchTileData(const Result &result);
