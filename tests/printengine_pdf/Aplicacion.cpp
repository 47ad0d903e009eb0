// The printing tests need one application object for the whole program.
#include "EntornoQtGTest.h"
