// The fast half of ParseXml: a scanner for the plain XML that workbook
// writers produce. It accepts only a strict subset of well-formed XML and
// tells the handler exactly what expat would tell it for such a document
// (texts possibly cut into other pieces). At anything else - a DOCTYPE,
// comment, processing instruction, CDATA section, an encoding other than
// UTF-8, a name outside plain ASCII, an unusual character or character
// sequence, a token longer than a megabyte, deep nesting, or XML that is not
// well-formed - it gives up, and expat reads the document again from its
// start and decides. So the scanner never accepts what expat refuses, and
// never refuses what expat accepts.
#pragma once

#include "sources/workbook/XmlParser.h"

namespace brugwerk {

enum class ScanOutcome { Parsed, GaveUp };

// Scans the whole document from `source`, calling the handler. On GaveUp the
// handler has been told a prefix of the document (and must be restarted
// before it is told the document again). What the source or the handler
// throws passes through.
ScanOutcome ScanPlainXml(const XmlSource& source, XmlHandler& handler);

}  // namespace brugwerk
