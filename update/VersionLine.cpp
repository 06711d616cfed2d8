/*
 * Picks text, version flag and button as one set, testing the failed check first so that
 * newVersion cannot offer an upgrade before a download has succeeded.
 */
#include "VersionLine.h"

#include "LanguageText.h"

VersionLine::Content VersionLine::decide (bool checkSucceeded, bool newVersion, bool english)
{
    if (! checkSucceeded)
        return { LanguageText::pick (english, "Update check not yet successful", u8"检查更新尚未成功"), false, "updatebtn_no" };

    if (newVersion)
        return { LanguageText::pick (english, "New version:", u8"发现最新版本："), true, "updatebtn_repare" };

    return { LanguageText::pick (english, "Latest version:", u8"当前为最新版本:"), true, "updatebtn_no" };
}
