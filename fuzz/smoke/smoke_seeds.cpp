/*
 * Turns the smoke driver's arguments into one flat list of seeds, kept in argument order. File
 * contents come in through FileText, which throws when a file does not open, so one bad path ends
 * the whole reading.
 */
#include "smoke_seeds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& APath) {
    std::ifstream file(APath, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + APath.string());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void AddLines(const fs::path& APath, std::vector<std::string>& ASeeds) {
    std::istringstream lines(FileText(APath));
    std::string line;
    // Only the line feed is dropped: "a\r\n \r\nb" gives the seeds "a\r" and "b".
    while (std::getline(lines, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            ASeeds.push_back(line);
}

// A directory's files in name order, so that every run sees the same seeds in turn.
void AddDirectory(const fs::path& APath, std::vector<std::string>& ASeeds) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(APath))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        ASeeds.push_back(FileText(file));
}

} // namespace

std::vector<std::string> qvReadSmokeSeeds(const std::vector<std::string>& AArguments) {
    std::vector<std::string> seeds;
    for (std::size_t i = 0; i < AArguments.size(); ++i) {
        // The path after --lines is consumed here; a --lines with nothing after it is taken as a
        // path itself.
        if (AArguments[i] == "--lines" && i + 1 < AArguments.size())
            AddLines(AArguments[++i], seeds);
        else if (fs::is_directory(AArguments[i]))
            AddDirectory(AArguments[i], seeds);
        else
            seeds.push_back(FileText(AArguments[i]));
    }
    // May be empty, and the driver then makes no edited inputs.
    return seeds;
}
