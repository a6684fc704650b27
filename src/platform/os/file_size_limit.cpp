/*
 * Ignores SIGXFSZ process-wide; does nothing where the platform lacks it.
 */
#include "file_size_limit.h"

#include <csignal>

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
