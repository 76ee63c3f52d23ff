#include "app/CustomizeDlg.h"
