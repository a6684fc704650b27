#pragma once

// What a screen shows for a query or a list: the loading view, the data, or
// its failure view.
enum class LoadState { Loading, Ready, Failed };
