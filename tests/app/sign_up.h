#pragma once
// A sign-up through the game's own form, as a player fills it in.

#include <QCheckBox>
#include <QTest>

#include "ui/button.h"
#include "ui/login_panel.h"
#include "ui/shell_fixture.h"

namespace ardanel::testing {

// Opens the sign-up form, types the name and the password twice, confirms the age and sends.
inline void sign_up(ShellFixture& f, LoginPanel* login, const QString& user,
                    const QString& password) {
    f.click(login->to_signup_button());
    ShellFixture::type(login->new_user_edit(), user);
    ShellFixture::type(login->new_pass_edit(), password);
    ShellFixture::type(login->new_pass2_edit(), password);
    QTest::mouseClick(login->age_check(), Qt::LeftButton, {},
                      QPoint(10, login->age_check()->height() / 2));
    f.click(login->signup_button());
}

}  // namespace ardanel::testing
