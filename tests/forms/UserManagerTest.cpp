/*
 * Tests how user levels map to ids and names, and how the user manager behaves: it calls OnChange
 * only when the user really differs, it keeps one user for the whole process, and it enables a
 * form's controls by their Tag for the current level. The fixture counts the OnChange calls and
 * puts the default user back after each test.
 */
#include "library/UserManager.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(UserLevels, NumbersAndNames)
{
    // Ids 0 to 4 come back unchanged after converting to a level and back again.
    for (int Id = 0; Id <= 4; ++Id)
        EXPECT_EQ(UserLevelToID(IDToUserLevel(Id)), Id);
    // An id outside 0..4, above or below, falls back to ulAdmin.
    EXPECT_EQ(IDToUserLevel(7), ulAdmin);
    EXPECT_EQ(IDToUserLevel(-1), ulAdmin);

    EXPECT_EQ(StrToUserLevel("Admin"), ulAdmin);
    EXPECT_EQ(StrToUserLevel("LocalAdmin"), ulLocalAdmin);
    EXPECT_EQ(StrToUserLevel("AdminUser"), ulAdminUser);
    EXPECT_EQ(StrToUserLevel("StandardUser"), ulStandardUser);
    EXPECT_EQ(StrToUserLevel("SimpleUser"), ulSimpleUser);
    // Names must match exactly, letter case included, and an unknown or empty name gives ulAdmin.
    EXPECT_EQ(StrToUserLevel("simpleuser"), ulAdmin) << "letter case counts";
    EXPECT_EQ(StrToUserLevel(""), ulAdmin);
}

class UserManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Counts every OnChange call and checks that the manager passes itself as Sender.
        Manager.OnChange = [this](TObject *Sender) {
            EXPECT_EQ(Sender, &Manager);
            ++Changes;
        };
    }
    void TearDown() override
    {
        // The user is shared by every manager, so the callback is dropped first and the default
        // user restored after, which keeps the restore from calling into this fixture and lets the
        // next test start from a nameless administrator.
        Manager.OnChange = nullptr;
        Manager.SetUser(TUser());
    }

    TUserManager Manager;
    int Changes = 0;
};

TEST_F(UserManagerTest, OnlyARealChangeIsReported)
{
    EXPECT_EQ(Manager.User(), TUser()) << "the administrator without name at start";
    // Setting a user equal to the present default is no change, so nothing is reported.
    Manager.SetUser(MakeUser("", ulAdmin, ""));
    EXPECT_EQ(Changes, 0);

    Manager.SetUser(MakeUser("Eva", ulStandardUser, "geheim"));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(TUserManager().UserName(), "Eva") << "the user is process-wide";
    EXPECT_EQ(Manager.UserLevel(), ulStandardUser);
    EXPECT_EQ(Manager.UserPassword(), "geheim");

    // Setting each field to the value it already has reports nothing, and each field that then
    // really differs counts once, so 1 + 3 = 4.
    Manager.SetUserName("Eva");
    Manager.SetUserLevel(ulStandardUser);
    Manager.SetUserPassword("geheim");
    EXPECT_EQ(Changes, 1);

    Manager.SetUserName("Max");
    Manager.SetUserLevel(ulSimpleUser);
    Manager.SetUserPassword("");
    EXPECT_EQ(Changes, 4);
    EXPECT_EQ(Manager.User(), MakeUser("Max", ulSimpleUser, ""));
}

TEST_F(UserManagerTest, SetCtrlLevelsEnablesByTag)
{
    QWidget Form;
    auto Tagged = [&Form](int Tag) {
        auto *Button = new QPushButton(&Form);
        Button->setProperty("Tag", Tag);
        return Button;
    };
    QPushButton *Tag2 = Tagged(2);
    QPushButton *Tag3 = Tagged(3);
    QPushButton *Tag9 = Tagged(9);
    QPushButton *Tag0 = Tagged(0);
    QPushButton *Untagged = new QPushButton(&Form);

    // Only tagged children are changed: a control without a Tag property, and the form itself,
    // stay enabled.
    Manager.SetUserLevel(ulStandardUser);
    Manager.SetCtrlLevels(&Form);
    EXPECT_FALSE(Tag2->isEnabled());
    EXPECT_TRUE(Tag3->isEnabled());
    EXPECT_TRUE(Tag9->isEnabled());
    EXPECT_FALSE(Tag0->isEnabled()) << "Tag 0 is for administrators only";
    EXPECT_TRUE(Untagged->isEnabled());
    EXPECT_TRUE(Form.isEnabled());

    // At the administrator level every tagged control is enabled, Tag 0 included.
    Manager.SetUserLevel(ulAdmin);
    Manager.SetCtrlLevels(&Form);
    EXPECT_TRUE(Tag2->isEnabled());
    EXPECT_TRUE(Tag0->isEnabled());
}

}  // namespace
