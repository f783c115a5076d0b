#pragma once

// How deeply brackets, sub-queries and derived tables may nest in one statement. The
// parser refuses a deeper text with a clear error, so every recursive walk that follows
// (printing, cloning, freeing, visiting, fix-up, model loading and its notifications)
// runs at most this deep and fits the stack of the main thread and of the
// metadata-loading thread with room to spare.
inline constexpr int kqvMaxNestingDepth = 256;

// How deeply the parser's own recursion may go while it reads a text, counted on the
// rules that can call themselves again (the grammar compiler marks at least one rule on
// every cycle of calls). Brackets are refused by their count above first; this also
// bounds what a dialect's scanner does not count, such as nested CASE expressions, runs
// of prefix operators or a rule that calls itself once per operator, in every dialect.
// A level of brackets passes a few of the counted rules, so the limit leaves room for
// kqvMaxNestingDepth levels of every kind.
inline constexpr int kqvMaxRuleNesting = 2048;

// How deeply a tree may nest, whatever made it nest: a chain of operators such as
// 1 + 2 + ... nests once per operator although the parser reads it in a loop. A parse
// whose tree nests deeper is refused with "nesting too deep"; the walks of the tree that
// recurse (some of the model's) stay within it. Printing writes chains of operators,
// casts, subscripts and method calls in a loop.
inline constexpr int kqvMaxTreeDepth = 32768;
