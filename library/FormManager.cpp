/*
 * Manages the components of one owner widget. Each TFormManager holds a table that maps component
 * object names to a resource number and a user-level number; it uses the table to set resource
 * texts and enabled states. It also reads and writes window placement, options and the language
 * under one registry key shared by all managers. Managers join a process-wide chain when
 * constructed and leave it when destroyed, and Notify walks that chain so a change of language,
 * user or key reaches every form. SetData stores raw tab-separated lines, and Loaded turns them
 * into TFormItem objects owned by the table.
 */
#include "library/FormManager.h"

#include "library/Utils.h"
#include "platform/core/Exceptions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Managers are appended at the tail of this chain, so Notify visits them in creation order.
TFormManager *ChainHead = nullptr;

QString &SharedRegistryKey()
{
    // A single key is used by every manager. While it is empty, placement and language are neither
    // read nor written.
    static QString Key;
    return Key;
}

// The window placement as the registry keeps it: the show command and the
// restored rectangle matter here, the latter being the window's normal
// geometry without its frame (right and bottom exclusive). The positions of
// the minimised and maximised window have no counterpart and are kept as -1.
struct TWindowPlacement {
    // Each field keeps its default when the registry lacks its value. The default normal rectangle
    // is 640x480 at (5,5).
    int Flags = 2;
    int ShowCmd = 5;
    int MinPosX = -1;
    int MinPosY = -1;
    int MaxPosX = -1;
    int MaxPosY = -1;
    int NormLeft = 5;
    int NormTop = 5;
    int NormRight = 645;
    int NormBottom = 485;
};

// These are the show-command numbers as stored. StateOf treats any other number as a normal
// restore.
constexpr int RestoreToMaximized = 2;
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int Minimize = 6;
constexpr int ShowMinNoActive = 7;

struct TPlacementValue {
    const char *Name;
    int TWindowPlacement::*Field;
};

// Each registry value name is bound to its field through a member pointer, so reading and writing
// share one loop.
const std::array<TPlacementValue, 10> PlacementValues = {{
    {"WinFlags", &TWindowPlacement::Flags},
    {"WinShowCmd", &TWindowPlacement::ShowCmd},
    {"WinMinPosX", &TWindowPlacement::MinPosX},
    {"WinMinPosY", &TWindowPlacement::MinPosY},
    {"WinMaxPosX", &TWindowPlacement::MaxPosX},
    {"WinMaxPosY", &TWindowPlacement::MaxPosY},
    {"WinNormPosLeft", &TWindowPlacement::NormLeft},
    {"WinNormPosTop", &TWindowPlacement::NormTop},
    {"WinNormPosRight", &TWindowPlacement::NormRight},
    {"WinNormPosBottom", &TWindowPlacement::NormBottom},
}};

const QString LanguageValue = QStringLiteral("Language");

QString OptionsKey()
{
    return SharedRegistryKey() + QStringLiteral("\\Options");
}

QString PlacementKey(const QString &Key)
{
    // An empty sub-key means the shared key itself; "Main" gives "<key>\Main".
    return Key.isEmpty() ? SharedRegistryKey() : SharedRegistryKey() + u'\\' + Key;
}

// The squared distance between a point and a rectangle, 0 inside it.
qint64 DistanceSquared(const QPoint &Point, const QRect &Rect)
{
    // Dx and Dy are the gaps outside the rectangle, using QRect's inclusive right() and bottom().
    // For the point (10,5) and the rectangle (20,0,10,10), Dx is 10 and Dy is 0, which gives 100.
    const qint64 Dx = std::max({qint64(Rect.left()) - Point.x(), qint64(0), qint64(Point.x()) - Rect.right()});
    const qint64 Dy = std::max({qint64(Rect.top()) - Point.y(), qint64(0), qint64(Point.y()) - Rect.bottom()});
    return Dx * Dx + Dy * Dy;
}

int Fit(int Start, int Length, int AreaStart, int AreaLength)
{
    // A span that fills the whole area starts at the area's start. Otherwise the start is clamped
    // so the span ends inside the area: start 900 with length 300 in 0..1024 becomes 724.
    return Length >= AreaLength ? AreaStart : std::clamp(Start, AreaStart, AreaStart + AreaLength - Length);
}

// Rect kept to the available area of the screen that shows most of it, or
// of the screen nearest to its centre when none shows any of it: never
// larger than that area, and moved into it when it had to shrink or no
// screen showed it.
QRect OnNearestScreen(const QRect &Rect)
{
    const QList<QScreen *> Screens = QGuiApplication::screens();
    if (Screens.isEmpty())
        return Rect;
    const QScreen *Shown = nullptr;
    qint64 ShownArea = 0;
    for (const QScreen *Screen : Screens) {
        const QRect Part = Screen->availableGeometry().intersected(Rect);
        const qint64 PartArea = Part.isEmpty() ? 0 : qint64(Part.width()) * Part.height();
        // The comparison is strict, so on a tie the earlier screen is kept.
        if (PartArea > ShownArea) {
            Shown = Screen;
            ShownArea = PartArea;
        }
    }
    if (!Shown)
        Shown = *std::min_element(Screens.begin(), Screens.end(), [&Rect](const QScreen *A, const QScreen *B) {
            return DistanceSquared(Rect.center(), A->availableGeometry()) < DistanceSquared(Rect.center(), B->availableGeometry());
        });
    const QRect Area = Shown->availableGeometry();
    const QSize Size(std::min(Rect.width(), Area.width()), std::min(Rect.height(), Area.height()));
    // A window that some screen partly shows, and that fits in size, keeps its exact place even if
    // part of it is off screen.
    if (ShownArea > 0 && Size == Rect.size())
        return Rect;
    // A 2000x1200 rectangle on a 1920x1040 area shrinks to 1920x1040 and moves to the area's
    // origin.
    return QRect(QPoint(Fit(Rect.left(), Size.width(), Area.left(), Area.width()),
                        Fit(Rect.top(), Size.height(), Area.top(), Area.height())),
                 Size);
}

// Every show command but the minimising and maximising ones restores the
// window normally; hiding it is not one of the stored states.
Qt::WindowStates StateOf(const TWindowPlacement &Placement)
{
    switch (Placement.ShowCmd) {
    case ShowMinimized:
    case Minimize:
    case ShowMinNoActive:
        // The RestoreToMaximized flag combined with a minimise command gives minimised plus
        // maximised, so restoring the window returns it to maximised.
        return (Placement.Flags & RestoreToMaximized) ? Qt::WindowMinimized | Qt::WindowMaximized : Qt::WindowMinimized;
    case ShowMaximized:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

// The stored values may be anything; the rectangle is kept within the
// coordinates a widget can have.
QRect NormalRect(const TWindowPlacement &Placement)
{
    // The arithmetic is done in 64 bits, so right minus left cannot overflow. Lengths are at least
    // 1, and coordinates stay within the widget limits.
    const auto Coordinate = [](qint64 Value) { return int(std::clamp<qint64>(Value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); };
    const auto Length = [](qint64 Value) { return int(std::clamp<qint64>(Value, 1, QWIDGETSIZE_MAX)); };
    return QRect(Coordinate(Placement.NormLeft), Coordinate(Placement.NormTop),
                 Length(qint64(Placement.NormRight) - Placement.NormLeft),
                 Length(qint64(Placement.NormBottom) - Placement.NormTop));
}

void ApplyPlacement(QWidget *Form, const TWindowPlacement &Placement)
{
    const QRect Normal = NormalRect(Placement);
    // The window is set to the normal state first, so setGeometry sets the normal geometry rather
    // than a maximised one. The stored state is applied afterwards.
    Form->setWindowState(Qt::WindowNoState);
    Form->setGeometry(OnNearestScreen(Normal));
    Form->setWindowState(StateOf(Placement));
}

TWindowPlacement PlacementOf(const QWidget *Form)
{
    TWindowPlacement Placement;
    const Qt::WindowStates State = Form->windowState();
    // testFlags requires both flags to be set.
    Placement.Flags = State.testFlags(Qt::WindowMinimized | Qt::WindowMaximized) ? RestoreToMaximized : 0;
    Placement.ShowCmd = State.testFlag(Qt::WindowMinimized)   ? ShowMinimized
                        : State.testFlag(Qt::WindowMaximized) ? ShowMaximized
                                                              : ShowNormal;
    // When normalGeometry is invalid, the current geometry is stored instead.
    const QRect Normal = Form->normalGeometry().isValid() ? Form->normalGeometry() : Form->geometry();
    Placement.NormLeft = Normal.left();
    Placement.NormTop = Normal.top();
    // Right and bottom are exclusive, unlike QRect::right(): left 5 with width 640 gives 645.
    Placement.NormRight = Normal.left() + Normal.width();
    Placement.NormBottom = Normal.top() + Normal.height();
    return Placement;
}

void ReadPlacementFrom(const QString &Key, QWidget *Form)
{
    if (SharedRegistryKey().isEmpty() || !Form)
        return;
    TRegistry Registry;
    // A missing key leaves the window as it is.
    if (!Registry.OpenKeyReadOnly(Key))
        return;
    TWindowPlacement Placement;
    for (const TPlacementValue &Value : PlacementValues)
        Placement.*Value.Field = Registry.ReadInteger(QString::fromLatin1(Value.Name)).value_or(Placement.*Value.Field);
    // An empty or inverted horizontal extent skips the whole placement. A bad vertical extent is
    // instead raised to 1 by NormalRect.
    if (Placement.NormRight > Placement.NormLeft)
        ApplyPlacement(Form, Placement);
}

void WritePlacementTo(const QString &Key, QWidget *Form)
{
    if (SharedRegistryKey().isEmpty() || !Form)
        return;
    TRegistry Registry;
    if (!Registry.OpenKey(Key, true))
        return;
    const TWindowPlacement Placement = PlacementOf(Form);
    for (const TPlacementValue &Value : PlacementValues)
        Registry.WriteInteger(QString::fromLatin1(Value.Name), Placement.*Value.Field);
}

template <typename T, typename TReader>
T ReadOptionValue(TRootKey Root, const QString &Valuename, T Default, TReader Read)
{
    TRegistry Registry(Root);
    if (!Registry.OpenKeyReadOnly(OptionsKey()))
        return Default;
    // A missing key or value gives Default.
    return Read(Registry, Valuename).value_or(Default);
}

template <typename TWriter>
void WriteOptionValue(TRootKey Root, TWriter Write)
{
    TRegistry Registry(Root);
    if (Registry.OpenKey(OptionsKey(), true))
        Write(Registry);
}

// A floating-point option is the 8 bytes of an IEEE double, low byte first.
std::optional<double> ReadDouble(const TRegistry &Registry, const QString &Valuename)
{
    const std::optional<QByteArray> Bytes = Registry.ReadBinaryData(Valuename);
    // Only exactly 8 bytes are accepted; any other size gives the default.
    if (!Bytes || Bytes->size() != sizeof(double))
        return std::nullopt;
    return qFromLittleEndian<double>(Bytes->constData());
}

QByteArray DoubleBytes(double Value)
{
    QByteArray Bytes(sizeof(double), '\0');
    qToLittleEndian<double>(Value, Bytes.data());
    return Bytes;
}

std::optional<TLanguage> StoredLanguage(TRootKey Root)
{
    TRegistry Registry(Root);
    if (!Registry.OpenKeyReadOnly(SharedRegistryKey()))
        return std::nullopt;
    const std::optional<int> LangID = Registry.ReadInteger(LanguageValue);
    if (!LangID)
        return std::nullopt;
    // The stored number is converted by LangIDToLanguage; a missing key or value gives nullopt.
    return LangIDToLanguage(*LangID);
}

int ParseResID(const QString &Piece)
{
    const QString Number = CleanIntStr(Piece);
    bool Ok = false;
    const int ResID = Number.toInt(&Ok);
    // A piece that is not a number throws an Exception whose message quotes the cleaned text. The
    // exception propagates out of Loaded.
    if (!Ok)
        throw Exception(QStringLiteral("„%1“ ist kein gültiger ganzzahliger Wert.").arg(Number));
    return ResID;
}

TFormItem *ItemOf(const TStringList &Table, int Index)
{
    // Any other object type, or no object, gives nullptr.
    return dynamic_cast<TFormItem *>(Table.Objects(Index));
}

bool CarriesFormManager(const QObject *Object)
{
    const QObjectList &Children = Object->children();
    return std::any_of(Children.begin(), Children.end(),
                       [](const QObject *Child) { return qobject_cast<const TFormManager *>(Child) != nullptr; });
}

void CollectComponents(const QObject *Parent, QList<QObject *> &Components)
{
    for (QObject *Child : Parent->children()) {
        if (qobject_cast<TFormManager *>(Child))
            continue;
        Components.append(Child);
        // A child that carries its own manager is still included, but its descendants are left to
        // that manager.
        if (!CarriesFormManager(Child))
            CollectComponents(Child, Components);
    }
}

}  // namespace

TLanguageManager &LanguageManager()
{
    static TLanguageManager Manager;
    return Manager;
}

TUserManager &UserManager()
{
    static TUserManager Manager;
    return Manager;
}

TFormManager::TFormManager(QWidget *AOwner) : QObject(AOwner), FOwner(AOwner)
{
    // Notify calls OnChange, and this default handler forwards to FormChange.
    OnChange = [this](TObject *, int ChangeID) { FormChange(ChangeID); };
    TFormManager **Link = &ChainHead;
    while (*Link)
        Link = &(*Link)->Next;
    *Link = this;
}

TFormManager::~TFormManager()
{
    for (TFormManager **Link = &ChainHead; *Link; Link = &(*Link)->Next) {
        if (*Link == this) {
            *Link = Next;
            break;
        }
    }
    ClearTable();
}

void TFormManager::SetData(const QStringList &Lines)
{
    // Items are freed before the table is refilled. The new lines are parsed only by Loaded, and
    // Loaded parses only on its first call.
    ClearTable();
    for (const QString &Line : Lines)
        FStrings.Add(Line);
}

void TFormManager::Loaded()
{
    if (!FLoaded) {
        FLoaded = true;
        TStringList Pieces;
        int I = 0;
        while (I < FStrings.Count()) {
            SplitText(FStrings.Strings(I), QStringLiteral("\t"), Pieces);
            if (Pieces.Count() != 3) {
                DeleteLine(I);
                continue;
            }
            auto Item = std::make_unique<TFormItem>();
            Item->ResID = ParseResID(Pieces.Strings(1));
            Item->LevelID = UserLevelToID(StrToUserLevel(Pieces.Strings(2)));
            // Any object already stored at this slot is freed before it is replaced.
            delete ItemOf(FStrings, I);
            FStrings.SetStrings(I, Pieces.Strings(0));
            // Ownership passes to the table only after both parses have succeeded; if one throws,
            // unique_ptr frees the item.
            FStrings.SetObjects(I, Item.release());
            ++I;
        }
    }
    // Texts and levels are applied on every call, not just on the first.
    if (FAutoRes)
        SetStringResources();
    if (FAutoLevel)
        SetCtrlLevels();
}

void TFormManager::Assign(const TStringList &Source)
{
    // Without this guard, ClearTable would empty the source before it was copied.
    if (&Source == &FStrings)
        return;
    ClearTable();
    for (int I = 0; I < Source.Count(); ++I) {
        const TFormItem *Item = ItemOf(Source, I);
        // Items are copied, so each table owns its own items.
        FStrings.Add(Source.Strings(I), Item ? new TFormItem(*Item) : nullptr);
    }
}

void TFormManager::Assign(const TFormManager &Source)
{
    Assign(Source.FStrings);
}

void TFormManager::AddCtrl(const QString &AName, int AResID, TUserLevel AUserLevel)
{
    auto Item = std::make_unique<TFormItem>();
    Item->ResID = AResID;
    Item->LevelID = UserLevelToID(AUserLevel);
    FStrings.Add(AName, Item.release());
    if (FAutoRes)
        SetStringResources();
    if (FAutoLevel)
        SetCtrlLevels();
}

void TFormManager::DelCtrl(const QString &AName)
{
    const int Index = FStrings.IndexOf(AName);
    if (Index >= 0)
        DeleteLine(Index);
}

int TFormManager::GetCtrlResID(const QString &AName) const
{
    const TFormItem *Item = FindItem(AName);
    // An unknown name gives -1.
    return Item ? Item->ResID : -1;
}

TUserLevel TFormManager::GetCtrlUserLevel(const QString &AName) const
{
    const TFormItem *Item = FindItem(AName);
    // An unknown name gives ulAdmin.
    return Item ? IDToUserLevel(Item->LevelID) : ulAdmin;
}

bool TFormManager::IsCtrlEnabled(const QString &AName) const
{
    const TFormItem *Item = FindItem(AName);
    // An unknown name is never enabled. The comparison is the same as the one in SetCtrlLevels.
    return Item && Item->LevelID >= UserLevelToID(UserManager().UserLevel());
}

void TFormManager::SetStringResources()
{
    if (FOwner->isWindow()) {
        const TFormItem *Item = FindItem(FOwner->objectName());
        // Only a positive number with a non-empty resource text replaces the title; 0 keeps the
        // designed text.
        const QString Title = Item && Item->ResID > 0 ? ResStr(Item->ResID, QString()) : QString();
        if (!Title.isEmpty())
            FOwner->setWindowTitle(Title);
    }
    for (QObject *Component : Components()) {
        const TFormItem *Item = FindItem(Component->objectName());
        const QString Text = Item && Item->ResID > 0 ? ResStr(Item->ResID, QString()) : QString();
        // SetComponentItems gets the first chance. The plain text is set only when it reports
        // false.
        if (!Text.isEmpty() && !SetComponentItems(Component, Item->ResID))
            SetComponentText(Component, Text, true);
    }
}

void TFormManager::SetCtrlLevels()
{
    const int Level = UserLevelToID(UserManager().UserLevel());
    for (QObject *Component : Components()) {
        auto *Control = qobject_cast<QWidget *>(Component);
        const TFormItem *Item = Control ? FindItem(Control->objectName()) : nullptr;
        // Only named widgets that appear in the table are touched.
        if (!Item)
            continue;
        const bool Enabled = Level <= Item->LevelID;
        // When set, OnLevelChange fully replaces the call to setEnabled.
        if (OnLevelChange)
            OnLevelChange(this, Control, Enabled);
        else
            Control->setEnabled(Enabled);
    }
}

TLanguage TFormManager::Language() const
{
    return LanguageManager().Language();
}

void TFormManager::SetLanguage(TLanguage Value)
{
    LanguageManager().SetLanguage(Value);
    // The notification reaches every manager, this one included.
    Notify(fcLanguage);
}

TUser TFormManager::User() const
{
    return UserManager().User();
}

void TFormManager::SetUser(const TUser &Value)
{
    UserManager().SetUser(Value);
    Notify(fcUser);
}

QString TFormManager::RegistryKey()
{
    return SharedRegistryKey();
}

void TFormManager::SetRegistryKey(const QString &Value)
{
    // Setting the same key again sends no notification.
    if (Value == SharedRegistryKey())
        return;
    SharedRegistryKey() = Value;
    Notify(fcRegistryKey);
}

void TFormManager::ReadPlacement(QWidget *Form)
{
    ReadPlacementFrom(PlacementKey(QString()), Form);
}

void TFormManager::WritePlacement(QWidget *Form)
{
    WritePlacementTo(PlacementKey(QString()), Form);
}

void TFormManager::ReadPlacementEx(const QString &Key, QWidget *Form)
{
    ReadPlacementFrom(PlacementKey(Key), Form);
}

void TFormManager::WritePlacementEx(const QString &Key, QWidget *Form)
{
    WritePlacementTo(PlacementKey(Key), Form);
}

bool TFormManager::ReadOption(const QString &Valuename, bool Default)
{
    return ReadOptionEx(TRootKey::CurrentUser, Valuename, Default);
}

int TFormManager::ReadOption(const QString &Valuename, int Default)
{
    return ReadOptionEx(TRootKey::CurrentUser, Valuename, Default);
}

double TFormManager::ReadOption(const QString &Valuename, double Default)
{
    return ReadOptionEx(TRootKey::CurrentUser, Valuename, Default);
}

QString TFormManager::ReadOption(const QString &Valuename, const QString &Default)
{
    return ReadOptionEx(TRootKey::CurrentUser, Valuename, Default);
}

QString TFormManager::ReadOption(const QString &Valuename, const char *Default)
{
    return ReadOptionEx(TRootKey::CurrentUser, Valuename, QString::fromUtf8(Default));
}

bool TFormManager::ReadOptionEx(TRootKey Key, const QString &Valuename, bool Default)
{
    return ReadOptionValue(Key, Valuename, Default, [](const TRegistry &Registry, const QString &Name) { return Registry.ReadBool(Name); });
}

int TFormManager::ReadOptionEx(TRootKey Key, const QString &Valuename, int Default)
{
    return ReadOptionValue(Key, Valuename, Default, [](const TRegistry &Registry, const QString &Name) { return Registry.ReadInteger(Name); });
}

double TFormManager::ReadOptionEx(TRootKey Key, const QString &Valuename, double Default)
{
    return ReadOptionValue(Key, Valuename, Default, ReadDouble);
}

QString TFormManager::ReadOptionEx(TRootKey Key, const QString &Valuename, const QString &Default)
{
    return ReadOptionValue(Key, Valuename, Default, [](const TRegistry &Registry, const QString &Name) { return Registry.ReadString(Name); });
}

QString TFormManager::ReadOptionEx(TRootKey Key, const QString &Valuename, const char *Default)
{
    return ReadOptionEx(Key, Valuename, QString::fromUtf8(Default));
}

void TFormManager::WriteOption(const QString &Valuename, bool Value)
{
    WriteOptionEx(TRootKey::CurrentUser, Valuename, Value);
}

void TFormManager::WriteOption(const QString &Valuename, int Value)
{
    WriteOptionEx(TRootKey::CurrentUser, Valuename, Value);
}

void TFormManager::WriteOption(const QString &Valuename, double Value)
{
    WriteOptionEx(TRootKey::CurrentUser, Valuename, Value);
}

void TFormManager::WriteOption(const QString &Valuename, const QString &Value)
{
    WriteOptionEx(TRootKey::CurrentUser, Valuename, Value);
}

void TFormManager::WriteOption(const QString &Valuename, const char *Value)
{
    WriteOptionEx(TRootKey::CurrentUser, Valuename, QString::fromUtf8(Value));
}

// A Boolean option is stored as the integer 1 or 0.
void TFormManager::WriteOptionEx(TRootKey Key, const QString &Valuename, bool Value)
{
    WriteOptionValue(Key, [&](TRegistry &Registry) { Registry.WriteInteger(Valuename, Value ? 1 : 0); });
}

void TFormManager::WriteOptionEx(TRootKey Key, const QString &Valuename, int Value)
{
    WriteOptionValue(Key, [&](TRegistry &Registry) { Registry.WriteInteger(Valuename, Value); });
}

void TFormManager::WriteOptionEx(TRootKey Key, const QString &Valuename, double Value)
{
    WriteOptionValue(Key, [&](TRegistry &Registry) { Registry.WriteBinaryData(Valuename, DoubleBytes(Value)); });
}

void TFormManager::WriteOptionEx(TRootKey Key, const QString &Valuename, const QString &Value)
{
    WriteOptionValue(Key, [&](TRegistry &Registry) { Registry.WriteString(Valuename, Value); });
}

void TFormManager::WriteOptionEx(TRootKey Key, const QString &Valuename, const char *Value)
{
    WriteOptionEx(Key, Valuename, QString::fromUtf8(Value));
}

TLanguage TFormManager::ReadLanguage()
{
    if (SharedRegistryKey().isEmpty())
        return lgEnglish;
    if (const std::optional<TLanguage> Stored = StoredLanguage(TRootKey::CurrentUser))
        return *Stored;
    // The current user's language wins over the machine's. English is used when neither is stored
    // or no key is set.
    return StoredLanguage(TRootKey::LocalMachine).value_or(lgEnglish);
}

void TFormManager::WriteLanguage(TLanguage ALanguage)
{
    if (SharedRegistryKey().isEmpty())
        return;
    TRegistry Registry;
    if (Registry.OpenKey(SharedRegistryKey(), true))
        Registry.WriteInteger(LanguageValue, LanguageToLangID(ALanguage));
}

void TFormManager::Notify(int ChangeID)
{
    // A manager whose OnChange is empty is skipped.
    for (TFormManager *Manager = ChainHead; Manager; Manager = Manager->Next)
        if (Manager->OnChange)
            Manager->OnChange(Manager, ChangeID);
}

void TFormManager::FormChange(int ChangeID)
{
    // fcRegistryKey also reaches this function, but it changes nothing here.
    if (ChangeID == fcLanguage) {
        if (FAutoRes)
            SetStringResources();
        if (OnLanguageChange)
            OnLanguageChange(this);
    } else if (ChangeID == fcUser) {
        if (FAutoLevel)
            SetCtrlLevels();
        if (OnUserChange)
            OnUserChange(this);
    }
}

QList<QObject *> TFormManager::Components() const
{
    QList<QObject *> Result;
    CollectComponents(FOwner, Result);
    return Result;
}

const TFormItem *TFormManager::FindItem(const QString &AName) const
{
    // An empty name never matches, so unnamed components are ignored.
    if (AName.isEmpty())
        return nullptr;
    const int Index = FStrings.IndexOf(AName);
    return Index >= 0 ? ItemOf(FStrings, Index) : nullptr;
}

void TFormManager::DeleteLine(int Index)
{
    // The item is freed before its line is removed, because the table owns it.
    delete ItemOf(FStrings, Index);
    FStrings.Delete(Index);
}

void TFormManager::ClearTable()
{
    for (int I = 0; I < FStrings.Count(); ++I)
        delete ItemOf(FStrings, I);
    // All items are freed before the lines are cleared, since Clear drops the pointers.
    FStrings.Clear();
}
