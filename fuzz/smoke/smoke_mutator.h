#pragma once

// The mutations of the smoke driver: each new input is a seed, or the input made before,
// changed by one to four edits (a bit flipped, a byte replaced, bytes inserted or
// deleted, a piece of the input repeated, the input spliced with another seed). The
// random numbers come from a fixed seed, so the same seeds give the same inputs in the
// same order.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class TqvSmokeMutator {
public:
    TqvSmokeMutator(const std::vector<std::string>* ASeeds, std::uint64_t ARandomSeed);

    // The next input; the seeds must not be empty.
    std::string Next();

private:
    std::size_t Below(std::size_t ABound);
    char SomeByte();
    void Edit(std::string& AInput);
    void FlipBit(std::string& AInput);
    void ReplaceByte(std::string& AInput);
    void InsertBytes(std::string& AInput);
    void DeleteBytes(std::string& AInput);
    void RepeatPiece(std::string& AInput);
    void Splice(std::string& AInput);

    const std::vector<std::string>* fSeeds;
    std::mt19937_64 fRandom;
    std::string fLast;
};
