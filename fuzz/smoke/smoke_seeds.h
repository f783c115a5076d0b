#pragma once

// The inputs a smoke run starts from: a file is one input, every file directly in a
// directory is one input, and every non-blank line of a file given with --lines is one.

#include <string>
#include <vector>

// Reads the inputs AArguments name (each a path, or "--lines" then a path); throws
// std::runtime_error for a path that cannot be read.
std::vector<std::string> qvReadSmokeSeeds(const std::vector<std::string>& AArguments);
