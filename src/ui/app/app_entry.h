#pragma once
int runTarnix(int argc, char **argv);
