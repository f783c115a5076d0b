#pragma once

// The application object that a query-builder component needs: made on first use when
// the program has none (on the offscreen platform unless one is set), freed when the
// tests end.
void qvKitEnsureApplication();

// Frees the application made by qvKitEnsureApplication when the tests end; call before
// they run. Calls after the first do nothing.
void qvKitFreeApplicationAfterTests();
