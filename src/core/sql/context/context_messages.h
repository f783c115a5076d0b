#pragma once

#include <QString>

// "Syntax provider is not specified", localised (key qvQBNoSyntaxProvider).
QString qvNoSyntaxProviderMessage();
