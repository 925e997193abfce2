// Holds the plain-XML scanner to expat on arbitrary bytes: whenever the
// scanner takes a document, expat must take it as well and tell a handler
// the same elements, attributes and texts. A document the scanner gives up
// is expat's alone. The source is cut into pieces of varying size, so that
// tokens straddle the scanner's reads.
#include "sources/SourceFileError.h"
#include "sources/workbook/XmlParser.h"
#include "sources/workbook/XmlScanner.h"
#include "support/XmlEvents.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace brugwerk;

using Recorder = brugwerk::test::XmlEventRecorder;
using brugwerk::test::InPieces;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    const std::size_t piece = 1 + (size * 31 + (size > 0 ? data[size - 1] : 0)) % 97;

    Recorder scanned;
    if (ScanPlainXml(InPieces(document, piece), scanned) == ScanOutcome::GaveUp) return 0;

    Recorder parsed;
    try {
        ParseXmlWithExpat(InPieces(document, document.size() + 1), parsed, "fuzz.xml");
    } catch (const SourceFileError&) {
        std::abort();   // the scanner took what expat refuses
    }
    if (parsed.Events != scanned.Events) std::abort();
    return 0;
}
