// The data kit's CSV reader: a malformed table is refused with its line.
#include "Csv.h"
#include "FuzzSupport.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        try {
            const datakit::CsvTable t = datakit::parseCsv(QString::fromUtf8(fuzz::bytes(data, size)));
            fuzz::exigir(t.lines.size() == t.rows.size(), "every row has its line");
        } catch (const std::runtime_error&) {
        }
    });
    return 0;
}
