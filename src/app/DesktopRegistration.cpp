#include "app/DesktopRegistration.h"
