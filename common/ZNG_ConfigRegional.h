#pragma once
// Refuses to let a program run when the regional decimal separator is
// neither "," nor ".": shows a critical box and ends the program at once.

namespace ZNG_ConfigRegional {

void ComprobarSeparadorDecimal();

}  // namespace ZNG_ConfigRegional
