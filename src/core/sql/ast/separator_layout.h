#pragma once

class TSQLBuilder;
class TSQLBuilderItemsListFormat;
class TSQLBuilderSelectFormat;

// The separator between two items of a list, worked out once before the first item:
// "," and a space of kqvBreakInList without a list format, otherwise laid out as the
// list format asks. It is written as separator nodes or straight to a builder, through
// a sink that takes the five steps (Indent, NewLine, Comma, Space, EndIndent).
struct TqvSeparatorLayout {
    bool Formatted = false; // a list format is given
    bool BeforeComma = false;
    double Indent = 0;
    int Position = -1; // the builder's saved position, when the layout needs one
    bool NewLineAfter = false;

    static TqvSeparatorLayout For(TSQLBuilder* ABuilder,
                                  const TSQLBuilderItemsListFormat* AListFormat,
                                  const TSQLBuilderSelectFormat* AFormat);

    template <class Sink>
    void WriteTo(Sink& ASink) const {
        if (BeforeComma) {
            ASink.Indent(Indent, Position);
            ASink.NewLine();
        }
        ASink.Comma();
        ASink.Space();
        if (!Formatted)
            return;
        if (BeforeComma)
            ASink.EndIndent();
        if (NewLineAfter)
            ASink.NewLine();
        else if (!BeforeComma)
            ASink.Space();
    }
};
