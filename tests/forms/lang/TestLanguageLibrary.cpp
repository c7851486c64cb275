// A language library for the tests, built once with English and once with
// German texts (TEST_LIBRARY_GERMAN). Besides its texts it has numbers that
// misbehave on purpose and one that counts the calls since it was loaded.
// It stays free of the standard library's templates: those may bring symbols
// that keep a library loaded for good, and the tests must see it unloaded.

namespace {

int Calls = 0;

int Put(const char16_t *Text, char16_t *Buffer, int Size)
{
    int Length = 0;
    while (Text[Length] != u'\0')
        ++Length;
    for (int I = 0; I < Length && I < Size; ++I)
        Buffer[I] = Text[I];
    return Length;
}

int PutNumber(int Number, char16_t *Buffer, int Size)
{
    char16_t Digits[16] = {};
    int Start = 15;
    do {
        Digits[--Start] = static_cast<char16_t>(u'0' + Number % 10);
        Number /= 10;
    } while (Number > 0);
    return Put(Digits + Start, Buffer, Size);
}

#ifdef TEST_LIBRARY_GERMAN
const char16_t *Text(int Id)
{
    switch (Id) {
    case 100: return u"Testformular";
    case 1001: return u"Öffnen|Eine Datei öffnen";
    case 1002: return u"Schließen";
    case 1003: return u"Bezeichnung:";
    case 1004: return u"Optionen";
    case 1005: return u"Allgemein";
    case 1006: return u"&Datei";
    case 1007: return u"Speichern";
    case 1008: return u"Ja|Nein";
    case 500: return u"Rot";
    case 501: return u"Grün";
    case 502: return u"Blau";
    case 600: return u"Erste";
    default: return nullptr;
    }
}
#else
const char16_t *Text(int Id)
{
    switch (Id) {
    case 100: return u"Test form";
    case 1001: return u"Open|Open a file";
    case 1002: return u"Close";
    case 1003: return u"Name:";
    case 1004: return u"Options";
    case 1005: return u"General";
    case 1006: return u"&File";
    case 1007: return u"Save";
    case 1008: return u"Yes|No";
    case 500: return u"Red";
    case 501: return u"Green";
    case 502: return u"Blue";
    case 600: return u"First";
    default: return nullptr;
    }
}
#endif

}  // namespace

extern "C" int GetResStr(int Id, char16_t *Buffer, int Size)
{
    ++Calls;
    switch (Id) {
    case 9000:
        return PutNumber(Calls, Buffer, Size);
    case 9001:
        // Fills the buffer and claims more than fitted.
        for (int I = 0; I < Size; ++I)
            Buffer[I] = u'x';
        return Size + 100;
    case 9002:
        Put(u"junk", Buffer, Size);
        return -5;
    default: {
        const char16_t *Found = Text(Id);
        return Found ? Put(Found, Buffer, Size) : 0;
    }
    }
}
