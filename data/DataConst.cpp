#include "data/DataConst.h"
