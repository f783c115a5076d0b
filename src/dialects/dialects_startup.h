#pragma once

// Start-up and shutdown of the dialects. The first qvDialectsStartup runs the core's
// start-up and then registers the syntax providers of every linked dialect in their fixed
// order (TqvDialectPlace, dialects/dialect_registration.h), the universal provider first;
// each further call only counts. The
// qvDialectsShutdown that balances the first start-up unregisters them and shuts the
// core down. Call both on the main thread while no other thread uses the pack.
void qvDialectsStartup();
void qvDialectsShutdown();
