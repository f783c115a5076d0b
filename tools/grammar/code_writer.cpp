/*
 * Collects generated C++ text in fText and keeps fLine in step with it, so that #line directives
 * can point compiler messages at the grammar file for user code and back at the generated file
 * afterwards. Without a file name, user code is written with no directives.
 */
#include "code_writer.h"

#include "code_text.h"

// Text must be a single line, since fLine grows by one only.
void TqvCodeWriter::Line(const std::string& text) {
    if (!text.empty())
        fText.append(std::size_t(fIndent) * 4, ' ').append(text);
    fText += '\n';
    ++fLine;
}

void TqvCodeWriter::Directive(const std::string& text) {
    fText += text + '\n';
    ++fLine;
}

void TqvCodeWriter::LineDirective(int line, const std::string& file) {
    fText += "#line " + std::to_string(line) + " " + CppQuoted(file) + "\n";
    ++fLine;
}

void TqvCodeWriter::ReturnToGenerated() {
    // The directive names the line that follows it.
    LineDirective(fLine + 1, fFileName);
}

void TqvCodeWriter::UserLine(const TqvGrammarPos& pos, const std::string& text) {
    if (fFileName.empty()) {
        Line(text);
        return;
    }
    LineDirective(pos.Line, pos.File);
    Line(text);
    ReturnToGenerated();
}

// A one-line block is trimmed and indented, and a blank one writes nothing. Longer blocks keep
// their own indentation, and a final line break yields one more empty line.
void TqvCodeWriter::UserBlock(const TqvGrammarPos& pos, const std::string& code) {
    if (code.find('\n') == std::string::npos) {
        const auto first = code.find_first_not_of(" \t");
        if (first != std::string::npos)
            UserLine(pos, code.substr(first, code.find_last_not_of(" \t") - first + 1));
        return;
    }
    if (!fFileName.empty())
        LineDirective(pos.Line, pos.File);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = code.find('\n', start);
        std::string line = code.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        fText += line + '\n';
        ++fLine;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (!fFileName.empty())
        ReturnToGenerated();
}
