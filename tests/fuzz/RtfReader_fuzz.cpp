// Fuzz entry for the RTF reader: any byte string must either read or raise ERtfError.
#include "framework/codecs/RtfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

namespace {

// The text document's fonts need a GUI application; one is made on the first input.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "RtfReader_fuzz";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureApplication();
    const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    try {
        ReadRtf(rtf, document);
    } catch (const ERtfError&) {
        // Malformed input is expected to be refused this way.
    }
    return 0;
}
