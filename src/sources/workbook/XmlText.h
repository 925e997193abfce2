// The character data of plain XML as the scanner (XmlScanner.h) decodes it:
// the five predefined entities and character references replaced, line ends
// of text normalised ("\r\n" and a lone "\r" become "\n"), UTF-8 checked.
#pragma once

namespace brugwerk {

// Decodes the text run or attribute value [first, last) in place and
// returns the end of the decoded text, which is never longer than the
// source. Returns nullptr, leaving the bytes half decoded, when the text
// holds anything outside plain XML or anything expat would refuse: another
// entity, a character reference to no XML character, a control character,
// invalid UTF-8 or U+FFFE/U+FFFF, "]]>", or (in an attribute value) '<',
// a tab or a line end, which expat would normalise.
char* DecodeXmlText(char* first, char* last, bool attribute);

}  // namespace brugwerk
