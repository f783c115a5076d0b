#pragma once

// A nested busy cursor: the first BeginBusyCursor shows the wait cursor over the whole
// application, and the EndBusyCursor that balances it restores the cursor shown before.
// An EndBusyCursor without a matching begin does nothing. Main thread only.
void BeginBusyCursor();
void EndBusyCursor();

// Shows the busy cursor for its lifetime, also when an exception leaves the scope.
class TqvBusyCursorScope {
public:
    TqvBusyCursorScope() { BeginBusyCursor(); }
    ~TqvBusyCursorScope() { EndBusyCursor(); }
    TqvBusyCursorScope(const TqvBusyCursorScope&) = delete;
    TqvBusyCursorScope& operator=(const TqvBusyCursorScope&) = delete;
};
