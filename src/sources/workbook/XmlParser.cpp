/*
 * Parses XML parts and feeds element and text events to an XmlHandler. ParseXml first tries
 * ScanPlainXml on the stream. When the scan does not report Parsed, it rewinds the part and calls
 * the handler's Restart to discard what was already delivered, then parses again with Expat. The
 * Expat path reads the source in chunks and carries handler exceptions across the C library in
 * ParseState. It refuses any document type or entity declaration and turns parser failures into
 * SourceFileError.
 */
#include "sources/workbook/XmlParser.h"

#include "sources/SourceFileError.h"
#include "sources/workbook/XmlScanner.h"
#include "sources/workbook/ZipArchive.h"

#include <expat.h>

#include <exception>
#include <memory>

namespace brugwerk {

namespace {

// Each pass of the Expat loop asks the source for up to this many bytes.
constexpr int ChunkSize = 256 * 1024;

struct ParseState {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    std::exception_ptr failure;
    // Set by a DOCTYPE or entity declaration; the parse then fails with DtdRefused.
    bool declarationRefused = false;
};

// Expat is C: exceptions must not unwind through it. Each callback catches,
// remembers the failure and stops the parser.
template <typename Call>
void Guarded(ParseState* state, Call call) {
    // Once a failure or refusal is recorded, later events Expat may still deliver no longer reach
    // the handler.
    if (state->failure || state->declarationRefused) return;
    try {
        call();
    } catch (...) {
        state->failure = std::current_exception();
        // A stop that cannot be resumed; XML_ParseBuffer then reports an error, which the loop
        // checks only after the stored exception.
        XML_StopParser(state->parser, XML_FALSE);
    }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<ParseState*>(data);
    Guarded(state, [&] { state->handler->StartElement(LocalName(name), attributes); });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
    auto* state = static_cast<ParseState*>(data);
    Guarded(state, [&] { state->handler->EndElement(LocalName(name)); });
}

void XMLCALL OnCharacters(void* data, const XML_Char* text, int length) {
    auto* state = static_cast<ParseState*>(data);
    Guarded(state, [&] { state->handler->Characters(text, static_cast<std::size_t>(length)); });
}

void Refuse(ParseState* state) {
    if (!state->declarationRefused) {
        state->declarationRefused = true;
        XML_StopParser(state->parser, XML_FALSE);
    }
}

// Any DOCTYPE is refused, whether or not it declares anything.
void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Refuse(static_cast<ParseState*>(data));
}

void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
    Refuse(static_cast<ParseState*>(data));
}

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

const char* Attribute(const char** attributes, std::string_view localName) {
    // Returns the value of the first attribute whose name, passed through LocalName, equals
    // localName; a null array gives null.
    for (const char** a = attributes; a != nullptr && *a != nullptr; a += 2) {
        if (LocalName(a[0]) == localName) return a[1];
    }
    return nullptr;
}

void ParseXml(ZipPartStream& part, XmlHandler& handler, const std::string& displayName) {
    XmlSource source = [&part](char* buffer, std::size_t size) { return part.Read(buffer, size); };
    // When the scanner reports Parsed its events are final and Expat is not used.
    if (ScanPlainXml(source, handler) == ScanOutcome::Parsed) return;
    part.Rewind();
    // Restart must precede the second parse, or the handler would hold the scanner's partial
    // results as well as Expat's.
    handler.Restart();
    ParseXmlWithExpat(source, handler, displayName);
}

void ParseXmlWithExpat(const XmlSource& source, XmlHandler& handler, const std::string& displayName) {
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser) throw std::bad_alloc();
    ParseState state;
    state.parser = parser.get();
    state.handler = &handler;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
    XML_SetEntityDeclHandler(parser.get(), OnEntityDeclaration);
    // Never read anything from outside the document.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), ChunkSize);
        if (buffer == nullptr) throw std::bad_alloc();
        std::size_t n = source(static_cast<char*>(buffer), ChunkSize);
        // A read of 0 bytes marks the end; passing it as final lets Expat report a document left
        // unclosed.
        bool last = n == 0;
        XML_Status status = XML_ParseBuffer(parser.get(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        // Checked in this order so a handler's exception, then a refusal, is reported instead of
        // the generic Damaged that the stopped parser's status would give.
        if (state.failure) std::rethrow_exception(state.failure);
        if (state.declarationRefused) throw SourceFileError(SourceMessages::DtdRefused(displayName));
        if (status != XML_STATUS_OK) throw SourceFileError(SourceMessages::Damaged(displayName));
        if (last) break;
    }
}

}  // namespace brugwerk
