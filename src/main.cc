/*
 * Hands the command line to RunMain and returns its result.
 */
#include "run/run_main.h"

int main(int argc, char** argv) { return lineward::RunMain(argc, argv); }
