#pragma once

// Start-up and shutdown of the process-wide objects of the SQL language core and the
// metadata layer. The first qvCoreStartup creates, in this order: the language manager
// with the built-in languages, the standalone localizer (GlobalLocalizer), the
// way-point cache, the way-point list cache, the syntax-provider registry and the
// metadata-provider registry. Each further call only counts. The qvCoreShutdown that
// balances the first start-up frees them in the reverse order; an unbalanced shutdown
// does nothing. When a step of the start-up fails, what it already created is freed
// and the error propagates.
//
// The union-operator images are pictures and belong to the visual layer, which loads
// them at its own start-up. The two way-point caches live for the whole process and
// are only created here, never freed.
//
// Call both on the main thread while no other thread uses the core.
void qvCoreStartup();
void qvCoreShutdown();

// The number of start-ups not yet balanced by a shutdown.
int qvCoreStartupCount();
