#pragma once

// What closes a paged grid after its items: nothing, the progress cell while
// the next page loads, or the retry cell once a later page failed twice.
enum class ListTail { None, Loading, Retry };
