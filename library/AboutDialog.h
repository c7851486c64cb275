#pragma once

#include "platform/core/Classes.h"

#include <QDialog>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class TAboutDialog;

// The system line of the about box: "Linux" and the distribution's name
// (PRETTY_NAME of OsRelease, else of /usr/lib/os-release), as in
// "Linux, Debian GNU/Linux 12 (bookworm)"; just "Linux" when neither file
// tells.
QString LinuxSystemInfo(const QString &OsRelease = QStringLiteral("/etc/os-release"));

// The about box: the title line "<title> für <systems> (Build <build>)",
// the copyright line, a notice, the user the system is registered to, and
// the mail and web lines, which open the mail program or the browser when
// clicked; the picture at the left when there is one.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *Owner = nullptr);

    // Fills the lines from Dialog, using the texts the labels hold as
    // formats (a language library may have replaced them; no text can make
    // this fail), and sizes the box to the picture.
    void Apply(const TAboutDialog &Dialog);

    QFrame *Panel1;
    QLabel *Image1;
    QFrame *Panel2;
    QFrame *Panel3;
    QLabel *Label1;
    QLabel *Label2;
    QFrame *Bevel1;
    QFrame *Panel4;
    QLabel *Label3;
    QFrame *Panel5;
    QLabel *Label4;
    QFrame *Bevel3;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QFrame *Bevel2;
    QLabel *Label9;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label12;
    QPushButton *Button1;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FormCreate();
    void Label10Click();
    void Label12Click();
    // Makes room for texts longer than the layout's places.
    void FitTexts();
    // Places the panels for a client area of Width x Height.
    void Arrange(int Width, int Height);
};

// Shows the about box of the program.
class TAboutDialog : public QObject, public TObject {
    Q_OBJECT

public:
    // The box is owned by AOwner's window, when AOwner is a widget.
    explicit TAboutDialog(QObject *AOwner = nullptr);

    // The picture at the left; none when null.
    const QPixmap &Bitmap() const { return FBitmap; }
    void SetBitmap(const QPixmap &Value) { FBitmap = Value; }
    // The web address of the web line, opened on a click.
    const QString &Http() const { return FHttp; }
    void SetHttp(const QString &Value) { FHttp = Value; }
    // The mail address of the mail line, written to on a click.
    const QString &Mail() const { return FMail; }
    void SetMail(const QString &Value) { FMail = Value; }
    const QString &Build() const { return FBuild; }
    void SetBuild(const QString &Value) { FBuild = Value; }
    // The supported systems of the title line.
    const QString &SystemInfo() const { return FSystemInfo; }
    void SetSystemInfo(const QString &Value) { FSystemInfo = Value; }
    const QString &CopyrightYear() const { return FCopyrightYear; }
    void SetCopyrightYear(const QString &Value) { FCopyrightYear = Value; }
    const QString &CopyrightName() const { return FCopyrightName; }
    void SetCopyrightName(const QString &Value) { FCopyrightName = Value; }

    // Shows the box modally and returns when it is closed.
    void Execute();

private:
    QPointer<QWidget> FOwner;
    QPixmap FBitmap;
    QString FHttp;
    QString FMail;
    QString FBuild;
    QString FSystemInfo;
    QString FCopyrightYear;
    QString FCopyrightName;
};
