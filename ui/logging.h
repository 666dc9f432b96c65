#pragma once

#include <QLoggingCategory>

// The UI layer's diagnostics; silent unless QT_LOGGING_RULES enables "velmorant.ui".
Q_DECLARE_LOGGING_CATEGORY(velmorantUi)
