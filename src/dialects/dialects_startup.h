#pragma once

// Start-up and shutdown of the dialects. The first qvDialectsStartup runs the core's
// start-up and then registers the syntax providers of the dialects in their fixed
// order, the universal provider first; each further call only counts. The
// qvDialectsShutdown that balances the first start-up unregisters them and shuts the
// core down. Call both on the main thread while no other thread uses the pack.
void qvDialectsStartup();
void qvDialectsShutdown();
