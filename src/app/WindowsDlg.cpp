#include "app/WindowsDlg.h"
