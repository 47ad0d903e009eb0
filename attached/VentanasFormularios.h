#pragma once
// Fills the component's window slots (Ventanas.h) with the letters' windows:
// the main window of each letter, the print options and the list of stored
// letters. Called once before a letter is shown.
namespace attached {

void InstalarVentanas();

}  // namespace attached
