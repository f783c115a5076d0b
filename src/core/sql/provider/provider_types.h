#pragma once

// Small shared types of the syntax providers, kept apart so that syntax-tree code can
// name them without including the provider class.

class TqvBaseSyntaxProvider;
class TqvBaseSQLContext;

// How a dialect treats letter case in identifiers.
enum TqvIdentCaseSensitivity {
    icsNonSensitive,
    // Unquoted identifiers are folded to upper case; quoted ones compare exactly.
    icsSensitiveUpperCase,
    // The same with lower case.
    icsSensitiveLowerCase
};

// A dialect's answer to "is the connected server one of mine?".
enum TqvSyntaxSupportConectedServer { scsNotSupport, scsMaybeSupport, scsSupport, scsDontKnow };
