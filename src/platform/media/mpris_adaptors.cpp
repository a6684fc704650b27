#include "platform/media/mpris_adaptors.h"

// The meta-object code of the header's classes, compiled with this folder's
// other files instead of in a file of its own.
#include "moc_mpris_adaptors.cpp"
