// Pictures and page images need one application object for the whole program.
#include "EntornoQtGTest.h"
