#pragma once

#include "framework/core/Exceptions.h"

class QByteArray;

class QTextDocument;

// Raised for a document the reader cannot make sense of (unbalanced braces, not RTF, too deep nesting).
class ERtfError : public Exception {
public:
    using Exception::Exception;
};

// Fills `document` (clearing it first) from RTF text. Throws ERtfError on malformed input; the document is then left empty.
void ReadRtf(const QByteArray& rtf, QTextDocument& document);
