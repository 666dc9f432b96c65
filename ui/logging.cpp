#include "ui/logging.h"

// Critical is never used here, so nothing is printed until the rules switch warnings on.
Q_LOGGING_CATEGORY(velmorantUi, "velmorant.ui", QtCriticalMsg)
