#pragma once
// Everything TvIoCfg10 offers the program: the entry, the point-definition
// functions and the report texts.
#include "tviocfg/IOConfig.h"
#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/IoPoints.h"
#include "tviocfg/IoReport.h"
#include "tviocfg/Iocfgutl.h"
#include "tviocfg/ModuleSlots.h"
