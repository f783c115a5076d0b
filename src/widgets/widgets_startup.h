#pragma once

// Start-up and shutdown of the visual layer. The first qvWidgetsStartup runs the core's
// start-up, then measures the check-box glyph, loads the union-operator pictures and the
// builder's pictures and image lists, makes the link-painter registry with the shared
// default painter, installs the dialog-based user interaction for
// the model (TqvDialogUserInteraction) and registers the properties dialogs of every
// dialect that has them (widgets/dialects/properties_dialogs.h); each further call only
// counts. The qvWidgetsShutdown that balances the first start-up undoes these steps in
// reverse order. A start-up that fails (a missing picture) undoes what it did and raises.
//
// Needs the application object (TqvApplication) to exist. Call both on the main thread.
void qvWidgetsStartup();
void qvWidgetsShutdown();
