#include "MainTestSupport.h"

#include "app/main/ListBox.h"

#include <QFile>

namespace MainTest {
namespace {

// The sample data file loads into the lists. With PLENVO_SAMPLE_FILE set,
// the file is also written there, to look at the window with it.
TEST_F(MainFormTest, SampleFileLoadsIntoTheLists)
{
    WriteSampleFile(FileName);
    const QByteArray Target = qgetenv("PLENVO_SAMPLE_FILE");
    if (!Target.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(Target));
        ASSERT_TRUE(QFile::copy(FileName, QString::fromLocal8Bit(Target)));
    }
    auto Form = NewForm();
    EXPECT_EQ(Form->ThemeView->Rows().ToStringList(),
              QStringList({"Alle", "<B>Projekt", "Arbeit", "Haus & Garten", "Privat"}));
    EXPECT_EQ(Form->ThemeList->Count(), int(SampleEntries().size()));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

}  // namespace
}  // namespace MainTest
