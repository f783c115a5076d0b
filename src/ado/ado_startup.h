#pragma once

// Start-up and shutdown of the ADO provider. The first qvADOStartup runs the core's
// start-up and registers TqvADOMetadataProvider with the metadata-provider registry,
// so that it can be chosen by its description; each further call only counts. The
// qvADOShutdown that balances the first start-up shuts the core down (the registry
// goes with it). Call both on the main thread while no other thread uses the pack.
void qvADOStartup();
void qvADOShutdown();
