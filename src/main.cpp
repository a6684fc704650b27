/*
 * Hands the process arguments to runTarnix and returns its result.
 */
#include "ui/app/app_entry.h"

int main(int argc, char **argv) { return runTarnix(argc, argv); }
