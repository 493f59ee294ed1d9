/*
 * Hands the command line to ContentTool and exits with its result.
 */
#include "tools/ContentTool.h"

#include <iostream>

#include <unistd.h>

int main(int argc, char** argv) {
    tools::ContentTool tool(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    return tool.Run(argc, argv);
}
