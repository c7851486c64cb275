#include "data/PVConst.h"
