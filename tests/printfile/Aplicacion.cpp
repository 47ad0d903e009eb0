// Fonts, pictures and printing need one application object for the whole program.
#include "EntornoQtGTest.h"
