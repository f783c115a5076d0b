#pragma once

class QMimeData;

// True when dragged or pasted data is given and offers plain text: the only kind of
// outside data the design pane and the select-list grid accept. Dragged files are no text.
bool HasUnicodeText(const QMimeData* AData);
