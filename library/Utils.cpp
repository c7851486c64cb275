#include "library/Utils.h"

#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/widgets/KeyState.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The only place where this unit's 1-based positions meet QString's 0-based
// indexes. Copy gives the Count characters of S from Index, as far as they
// exist (an Index below 1 counts as 1); Find gives the position of the first
// Sub in S at or after From, 0 when there is none.
QString Copy(const QString &S, int Index, int Count = INT_MAX)
{
    Index = std::max(Index, 1);
    if (Count <= 0 || Index > S.size())
        return {};
    return S.mid(Index - 1, Count);
}

int Find(const QString &S, const QString &Sub, int From)
{
    if (Sub.isEmpty() || From > S.size())
        return 0;
    return static_cast<int>(S.indexOf(Sub, From - 1)) + 1;
}

bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

bool IsHexDigit(QChar C)
{
    return IsDigit(C) || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f');
}

QString ReadCurrentVersionValue(const QString &Name)
{
    TRegistry Registry(TRootKey::LocalMachine);
    if (!Registry.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")))
        return {};
    return Registry.ReadString(Name).value_or(QString());
}

// The project version with four parts, as a version resource has them.
QString ProgramVersion()
{
    QStringList Parts = QString::fromLatin1(PLENVO_VERSION).split(u'.');
    while (Parts.size() < 4)
        Parts.append(QStringLiteral("0"));
    return Parts.mid(0, 4).join(u'.');
}

struct TScreenResolution {
    double X = 0;
    double Y = 0;
};

double PerMillimetre(int Pixels, qreal Millimetres)
{
    return Millimetres > 0 ? Pixels / Millimetres : 0;
}

// Measured once, when first asked with a screen present.
TScreenResolution ScreenResolution()
{
    static std::optional<TScreenResolution> Measured;
    if (!Measured) {
        const QScreen *Screen = QGuiApplication::primaryScreen();
        if (Screen == nullptr)
            return {};
        Measured = TScreenResolution{PerMillimetre(Screen->size().width(), Screen->physicalSize().width()),
                                     PerMillimetre(Screen->size().height(), Screen->physicalSize().height())};
    }
    return *Measured;
}

}  // namespace

int QuestionBox(QWidget *Wnd, const QString &Text)
{
    return ShowMessageBox(Wnd, QMessageBox::NoIcon, Text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
        ? IDYES
        : IDNO;
}

void Delay(unsigned Ms)
{
    QElapsedTimer Timer;
    Timer.start();
    // Pending events are processed at least once, even when the process was
    // held up past the delay before its first look at the clock. The elapsed
    // time is an unsigned 32-bit count, like a tick counter.
    do
        QCoreApplication::processEvents();
    while (Ms >= static_cast<quint32>(Timer.elapsed()));
}

QString GetCaptionPart(const QString &S)
{
    const qsizetype Bar = S.indexOf(u'|');
    return Bar < 0 ? S : S.left(Bar);
}

QString GetHintPart(const QString &S)
{
    const qsizetype Bar = S.indexOf(u'|');
    return Bar < 0 ? QString() : S.mid(Bar + 1);
}

QString CleanIntStr(const QString &S)
{
    QString Result;
    for (const QChar C : S) {
        if (IsDigit(C) || ((C == u'+' || C == u'-') && Result.isEmpty()))
            Result.append(C);
    }
    if (Result.isEmpty() || Result == u"+" || Result == u"-")
        return QStringLiteral("0");
    return Result;
}

QString CleanHexStr(const QString &S)
{
    QString Result;
    for (const QChar C : S) {
        if (IsHexDigit(C))
            Result.append(C);
    }
    return Result.isEmpty() ? QStringLiteral("0") : Result;
}

void SplitText(const QString &Text, const QString &Delimiter, TStringList &List)
{
    List.Clear();
    int Last = 0;
    int P = PosFrom(1, Text, Delimiter);
    while (P > 0) {
        List.Add(Copy(Text, Last + 1, P - 1 - Last));
        Last = P + static_cast<int>(Delimiter.size()) - 1;
        P = PosFrom(P + 1, Text, Delimiter);
    }
    if (Last < Text.size())
        List.Add(Copy(Text, Last + 1));
}

int PosFrom(int Start, const QString &S, const QString &Sub)
{
    return Find(S, Sub, std::max(Start, 1));
}

QString IncludeTrailingSlash(const QString &Path)
{
    return Path.endsWith(u'/') ? Path : Path + u'/';
}

QString ExcludeTrailingSlash(const QString &Path)
{
    if (Path == u"/" || !Path.endsWith(u'/'))
        return Path;
    return Path.chopped(1);
}

QString DeleteSubAt(const QString &S, const QString &Sub, int Pos)
{
    return Copy(S, 1, Pos - 1) + Copy(S, Pos + static_cast<int>(Sub.size()));
}

QString RemoveChar(const QString &S, QChar Ch, bool All)
{
    QString Result = S;
    if (All) {
        Result.remove(Ch);
        return Result;
    }
    const qsizetype At = Result.indexOf(Ch);
    if (At >= 0)
        Result.remove(At, 1);
    return Result;
}

int IfThen(bool Condition, int ATrue, int AFalse)
{
    return Condition ? ATrue : AFalse;
}

double IfThen(bool Condition, double ATrue, double AFalse)
{
    return Condition ? ATrue : AFalse;
}

QString IfThen(bool Condition, const QString &ATrue, const QString &AFalse)
{
    return Condition ? ATrue : AFalse;
}

bool IsKeyDown(int Key)
{
    return KeyStateIsDown(Key);
}

bool ControlAndParentsVisible(const QWidget *Control)
{
    // A widget that was never shown or hidden follows its parent, as a
    // control's Visible does; only hide() or setVisible(false) counts.
    for (const QWidget *W = Control; W != nullptr; W = W->parentWidget()) {
        if (W->testAttribute(Qt::WA_WState_Hidden) && W->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    return true;
}

QString GetWindowsDir()
{
    // There is no Windows folder here: the system's shared data folder stands in.
    return QStringLiteral("/usr/share");
}

QString GetRegisteredOwner()
{
    return ReadCurrentVersionValue(QStringLiteral("RegisteredOwner"));
}

QString GetRegisteredOrganization()
{
    return ReadCurrentVersionValue(QStringLiteral("RegisteredOrganization"));
}

QString GetFileVersionStr(const QString &FileName)
{
    const QString File = QFileInfo(FileName).canonicalFilePath();
    const QString Program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !File.isEmpty() && File == Program ? ProgramVersion() : QString();
}

double ScreenPixelsPerMMX()
{
    return ScreenResolution().X;
}

double ScreenPixelsPerMMY()
{
    return ScreenResolution().Y;
}
