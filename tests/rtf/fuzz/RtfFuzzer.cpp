// libFuzzer target for the RTF reader and writer, built by hand with clang
// (the project's build does not compile this folder):
//
//   clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
//     -I. $(pkg-config --cflags Qt6Gui) platform/rtf/*.cpp \
//     tests/rtf/fuzz/RtfFuzzer.cpp $(pkg-config --libs Qt6Gui) -o rtf-fuzzer
//   mkdir -p corpus && cp tests/rtf/fixtures/*.rtf tests/rtf/fixtures/hostile/*.rtf corpus/
//   QT_QPA_PLATFORM=offscreen ./rtf-fuzzer -max_len=65536 -rss_limit_mb=2048 corpus
//
// An input that fails belongs in tests/rtf/fixtures/hostile once mended.

#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfToPlainText(rtf);
    QTextDocument doc;
    ReadRtf(rtf, &doc);
    const QByteArray written = WriteRtf(doc);
    QTextDocument again;
    if (!ReadRtf(written, &again) || WriteRtf(again) != written)
        std::abort();  // our own output must read back and write the same
    return 0;
}
