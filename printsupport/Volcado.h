#pragma once
// The one copy of a file's bytes into a file being written.
class QIODevice;

namespace platform {
class SaveFile;
}

namespace printsupport {

// Copies what is left of p_Origen (open for reading) to the end of p_Destino
// (open for writing), in pieces of 64 KiB. False when the source cannot be
// read (its errorString says why; p_Destino has not failed) or a write fails
// (p_Destino.booFallo(), with its cause). Nothing is committed here.
bool volcar(QIODevice& p_Origen, platform::SaveFile& p_Destino);

}  // namespace printsupport
