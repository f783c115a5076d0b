#pragma once

#include "grammar_error.h"

#include <string>

// Writes generated C++ line by line with indentation. User code is preceded by a
// #line directive naming its grammar file and line, and followed by one that returns
// to the generated file, so compiler messages about it point into the grammar.
class TqvCodeWriter {
public:
    // fileName: the generated file, named by the returning #line directives; empty
    // writes no #line directives at all.
    explicit TqvCodeWriter(std::string fileName)
        : fFileName(std::move(fileName)) {}

    void Line(const std::string& text = {});
    // A preprocessor line, never indented.
    void Directive(const std::string& text);
    void Indent() { ++fIndent; }
    void Dedent() { --fIndent; }

    // One generated line that contains user text written at pos.
    void UserLine(const TqvGrammarPos& pos, const std::string& text);
    // A block of user code written at pos, copied line for line (a single line is
    // indented like the generated code around it).
    void UserBlock(const TqvGrammarPos& pos, const std::string& code);

    const std::string& Text() const { return fText; }

private:
    void LineDirective(int line, const std::string& file);
    void ReturnToGenerated();

    std::string fFileName;
    std::string fText;
    int fLine = 1; // the line the next Line() writes
    int fIndent = 0;
};
