#pragma once

// The process entry: the start-up sequence, then the event loop.
int runTarnix(int argc, char **argv);
