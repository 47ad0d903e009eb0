// One application object for the whole test program.
#include "EntornoQtGTest.h"
